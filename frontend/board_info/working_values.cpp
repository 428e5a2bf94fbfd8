#include "frontend/board_info/working_values.h"

#include "platform/protocol.h"
#include "platform/protocols/setup_services.h"

MutableByteSpan FindWorkingValue(const char16_t* name, const EFI_GUID& guid) {
    const auto* services = LocateProtocol<SETUP_SERVICES_PROTOCOL>();
    void* buffer = nullptr;
    size_t size = 0;
    if (services == nullptr || EFI_ERROR(services->FindCachedVariable(name, &guid, &buffer, &size)) ||
        buffer == nullptr) {
        return {};
    }
    return {static_cast<uint8_t*>(buffer), size};
}
