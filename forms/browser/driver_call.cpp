#include "forms/browser/driver_call.h"

#include "core/front_end.h"
#include "core/strings/hii_strings.h"
#include "platform/protocol.h"

bool gInHiiCall;
bool gInCallback;

namespace {

CALLBACK_CONTEXT gCallbackContext;

} // namespace

ScopedCallbackContext::ScopedCallbackContext(EFI_HII_HANDLE handle, uint32_t variableIndex)
    : m_outer(std::exchange(gCallbackContext, {handle, variableIndex})) {}

ScopedCallbackContext::~ScopedCallbackContext() {
    gCallbackContext = m_outer;
}

ScopedDriverCall::~ScopedDriverCall() {
    RecomposeScreen();
}

CALLBACK_CONTEXT CurrentCallbackContext() {
    return gCallbackContext;
}

EFI_STATUS GetPackageListDriver(EFI_HII_HANDLE handle, EFI_HANDLE& driver) {
    const EFI_STATUS status = LocateHiiProtocols();
    return EFI_ERROR(status) ? status : gHiiDatabase->GetPackageListHandle(gHiiDatabase, handle, &driver);
}

EFI_STATUS GetConfigAccess(EFI_HII_HANDLE handle, EFI_HII_CONFIG_ACCESS_PROTOCOL*& access) {
    EFI_HANDLE driver = nullptr;
    if (const EFI_STATUS status = GetPackageListDriver(handle, driver); EFI_ERROR(status)) {
        return status;
    }
    access = HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver);
    return access != nullptr ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
