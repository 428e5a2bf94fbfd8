#include "platform/debug.h"

#include "platform/protocol.h"
#include "platform/text.h"

namespace {

constexpr std::string_view OVERFLOW_MARKER = "... DEBUG BUFFER OVERFLOW!!!\n";

} // namespace

EFI_STATUS ReportStatusCode(uint32_t type, uint32_t value, const EFI_STATUS_CODE_DATA* data) {
    auto* service = LocateProtocol<EFI_STATUS_CODE_PROTOCOL>();
    return service != nullptr ? service->ReportStatusCode(type, value, 0, nullptr, data) : EFI_UNSUPPORTED;
}

void DebugPrintArguments(std::string_view format, FormatArguments arguments) {
    std::array<char, DEBUG_BUFFER_SIZE> text;
    if (FormatInto(text, format, arguments) >= text.size())
        CopyText(std::span(text).last(OVERFLOW_MARKER.size() + 1), OVERFLOW_MARKER);

    const EFI_STATUS_CODE_STRING_DATA record{
        .DataHeader = {.HeaderSize = sizeof(EFI_STATUS_CODE_DATA),
                       .Size = sizeof(EFI_STATUS_CODE_STRING_DATA) - sizeof(EFI_STATUS_CODE_DATA),
                       .Type = EFI_STATUS_CODE_STRING_DATA::GUID},
        .StringType = EFI_STRING_ASCII,
        .Ascii = text.data(),
    };
    ReportStatusCode(EFI_DEBUG_CODE, EFI_SOFTWARE_DXE_BS_DRIVER, &record.DataHeader);
}
