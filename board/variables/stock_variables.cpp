#include "board/variables/stock_variables.h"

#include <array>
#include <string_view>

#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/variables.h"

namespace board {
namespace {

// The board's copies have the names of the originals.
constexpr EFI_GUID COPY_GUID = "7D41C6A9-20B5-4E3F-8C97-5A1E64F0D2B8"_guid;

// Until the operating system starts, the copy stands in for an original that cannot be written.
constexpr std::array LOCKED_VARIABLES{u"PlatformLangCodes", u"OsIndicationsSupported", u"BootOptionSupport"};
// The copy carries the user's choice past the next start.
constexpr std::array RESET_VARIABLES{u"Timeout", u"PlatformLang"};

constexpr char LANGUAGES[] = "en-US;fr-FR;zh-cht;chs;ja-JP;de-DE;es-ES;ru-RU;ko-KR";
constexpr char FIRST_LANGUAGE[] = "en-US";

decltype(gRT->GetVariable) gStockGetVariable = nullptr;
decltype(gRT->SetVariable) gStockSetVariable = nullptr;

bool IsOneOf(std::span<const char16_t* const> names, const char16_t* name, const EFI_GUID* guid) {
    return name != nullptr && guid != nullptr && *guid == EFI_GLOBAL_VARIABLE_GUID &&
           std::find(names.begin(), names.end(), std::u16string_view(name)) != names.end();
}

EFI_STATUS EFIAPI GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* size,
                              void* data) {
    const bool hasCopy = IsOneOf(LOCKED_VARIABLES, name, guid) && VariableExists(name, COPY_GUID);
    return gStockGetVariable(name, hasCopy ? &COPY_GUID : guid, attributes, size, data);
}

EFI_STATUS EFIAPI SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t size,
                              const void* data) {
    const EFI_STATUS status = gStockSetVariable(name, guid, attributes, size, data);
    const bool needsCopy =
        EFI_ERROR(status) ? IsOneOf(LOCKED_VARIABLES, name, guid) : IsOneOf(RESET_VARIABLES, name, guid);
    return needsCopy ? gStockSetVariable(name, &COPY_GUID, attributes, size, data) : status;
}

void UseServices(decltype(gRT->GetVariable) get, decltype(gRT->SetVariable) set) {
    gStockGetVariable = std::exchange(gRT->GetVariable, get);
    gStockSetVariable = std::exchange(gRT->SetVariable, set);
    UpdateTableCrc(gRT->Hdr);
}

// The board's code is gone once the operating system runs.
void EFIAPI GiveServicesBack(EFI_EVENT, void*) {
    UseServices(gStockGetVariable, gStockSetVariable);
}

void RestoreFromCopy(const char16_t* name) {
    PoolBytes value;
    uint32_t attributes = 0;
    if (!EFI_ERROR(ReadVariable(name, COPY_GUID, value, &attributes)))
        WriteVariable(name, EFI_GLOBAL_VARIABLE_GUID, attributes, value);
}

// The stock firmware starts out with a code that none of the board's strings has.
void ReplaceForeignLanguage() {
    PoolBytes stored;
    ReadVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, stored);
    const std::string_view code = BoundedText(std::span(reinterpret_cast<const char*>(stored.data()), stored.size()));
    if (code.empty() || FindBestLanguage(LANGUAGES, code) != code)
        WriteVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, VARIABLE_STORED_RUNTIME, AsBytes(FIRST_LANGUAGE));
}

} // namespace

EFI_STATUS TakeOverStockVariables() {
    for (const char16_t* name : RESET_VARIABLES)
        RestoreFromCopy(name);
    ReplaceForeignLanguage();

    EFI_EVENT exitEvent = nullptr;
    const EFI_STATUS status = gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, GiveServicesBack, nullptr,
                                                 &EFI_EVENT_GROUP_EXIT_BOOT_SERVICES, &exitEvent);
    if (EFI_ERROR(status))
        return status;
    UseServices(GetVariable, SetVariable);
    return WriteVariable(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE_GUID, VARIABLE_VOLATILE_RUNTIME, AsBytes(LANGUAGES));
}

} // namespace board
