#include "core/strings/status_names.h"

#include <iterator>

#include "core/strings/hii_strings.h"
#include "platform/format.h"
#include "resources/strings/status_names.h"

namespace {

// By error number, from 1; 0 where the number has no name.
constexpr EFI_STRING_ID ERROR_STRING_IDS[] = {STRING_STATUS_LOAD_ERROR,
                                              STRING_STATUS_INVALID_PARAMETER,
                                              STRING_STATUS_UNSUPPORTED,
                                              STRING_STATUS_BAD_BUFFER_SIZE,
                                              STRING_STATUS_BUFFER_TOO_SMALL,
                                              STRING_STATUS_NOT_READY,
                                              STRING_STATUS_DEVICE_ERROR,
                                              STRING_STATUS_WRITE_PROTECTED,
                                              STRING_STATUS_OUT_OF_RESOURCES,
                                              STRING_STATUS_VOLUME_CORRUPTED,
                                              STRING_STATUS_VOLUME_FULL,
                                              STRING_STATUS_NO_MEDIA,
                                              STRING_STATUS_MEDIA_CHANGED,
                                              STRING_STATUS_NOT_FOUND,
                                              STRING_STATUS_ACCESS_DENIED,
                                              STRING_STATUS_NO_RESPONSE,
                                              STRING_STATUS_NO_MAPPING,
                                              STRING_STATUS_TIMEOUT,
                                              STRING_STATUS_NOT_STARTED,
                                              STRING_STATUS_ALREADY_STARTED,
                                              STRING_STATUS_ABORTED,
                                              STRING_STATUS_ICMP_ERROR,
                                              STRING_STATUS_TFTP_ERROR,
                                              STRING_STATUS_PROTOCOL_ERROR,
                                              STRING_STATUS_INCOMPATIBLE_VERSION,
                                              STRING_STATUS_SECURITY_VIOLATION,
                                              STRING_STATUS_CRC_ERROR,
                                              STRING_STATUS_END_OF_MEDIA,
                                              0,
                                              0,
                                              STRING_STATUS_END_OF_FILE,
                                              STRING_STATUS_INVALID_LANGUAGE,
                                              STRING_STATUS_COMPROMISED_DATA,
                                              STRING_STATUS_IP_ADDRESS_CONFLICT,
                                              STRING_STATUS_HTTP_ERROR};

EFI_STRING_ID StatusStringId(EFI_STATUS status) {
    if (status == EFI_SUCCESS) {
        return STRING_STATUS_SUCCESS;
    }
    const uint64_t index = (status ^ EFI_ERROR_BIT) - 1;
    return index < std::size(ERROR_STRING_IDS) ? ERROR_STRING_IDS[index] : 0;
}

} // namespace

PoolString GetStatusText(EFI_STATUS status) {
    const EFI_STRING_ID id = StatusStringId(status);
    PoolString text = id != 0 ? GetEngineString(id) : nullptr;
    return text && text[0] != 0 ? std::move(text) : FormatToPool(u"%r", status);
}
