#include "core/post/update_request.h"

#include "platform/debug.h"
#include "platform/protocols/boot_flow.h"
#include "platform/variables.h"

namespace {

constexpr uint8_t UPDATE_REQUESTED = 1;

bool IsUpdateRequestStored(uint32_t* attributes = nullptr) {
    return ReadVariableAs<uint8_t>(UPDATE_REQUEST_VARIABLE_NAME, UPDATE_REQUEST_VARIABLE_GUID, attributes) ==
           UPDATE_REQUESTED;
}

EFI_STATUS WriteUpdateRequest(uint8_t request, uint32_t attributes = VARIABLE_STORED_BOOT) {
    return OverwriteVariable(UPDATE_REQUEST_VARIABLE_NAME, UPDATE_REQUEST_VARIABLE_GUID, attributes, AsBytes(request));
}

bool LeftAloneUnless(EFI_STATUS status) {
    LogFailure(status, "Updater: the update request cannot be cleared: %r; it is left alone\n");
    return !EFI_ERROR(status);
}

} // namespace

EFI_STATUS StoreUpdateRequest() {
    return WriteUpdateRequest(UPDATE_REQUESTED);
}

EFI_STATUS ClearUpdateRequest() {
    // A cleared request that an operating system keeps authenticated would only refuse the write.
    if (ReadVariableAs<uint8_t>(UPDATE_REQUEST_VARIABLE_NAME, UPDATE_REQUEST_VARIABLE_GUID) == 0) {
        return EFI_SUCCESS;
    }
    return WriteUpdateRequest(0);
}

bool CanActOnUpdateRequest() {
    uint32_t attributes = 0;
    if (!IsUpdateRequestStored(&attributes)) {
        return false;
    }
    // A request for this start only stays one.
    const bool outlivesReset = (attributes & EFI_VARIABLE_NON_VOLATILE) != 0;
    return LeftAloneUnless(
        WriteUpdateRequest(UPDATE_REQUESTED, outlivesReset ? VARIABLE_STORED_BOOT : VARIABLE_VOLATILE_BOOT));
}

bool TakeUpdateRequest() {
    return IsUpdateRequestStored() && LeftAloneUnless(ClearUpdateRequest());
}
