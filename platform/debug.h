// Debug text, progress codes and error codes, all handed to the platform's status-code service.
#pragma once

#include "platform/format.h"
#include "platform/uefi/status_code.h"

inline constexpr size_t DEBUG_BUFFER_SIZE = 2008;

EFI_STATUS ReportStatusCode(uint32_t type, uint32_t value, const EFI_STATUS_CODE_DATA* data = nullptr);

inline void ReportProgressCode(uint32_t value) {
    ReportStatusCode(EFI_PROGRESS_CODE, value);
}

inline void ReportErrorCode(uint32_t value, uint32_t severity = EFI_ERROR_MINOR) {
    ReportStatusCode(EFI_ERROR_CODE | severity, value);
}

void DebugPrintArguments(std::string_view format, FormatArguments arguments);

// Logs a message; one that is longer than the debug buffer ends in an overflow marker. Allocates nothing.
template <typename... Arguments>
void DebugPrint(std::string_view format, const Arguments&... arguments) {
    DebugPrintArguments(format, PackFormatArguments(arguments...));
}

// Logs `text`, which may take the status, when that is an error, and hands the status on.
inline EFI_STATUS LogFailure(EFI_STATUS status, std::string_view text) {
    if (EFI_ERROR(status))
        DebugPrint(text, status);
    return status;
}
