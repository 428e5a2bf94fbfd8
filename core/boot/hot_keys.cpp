#include "core/boot/hot_keys.h"

#include "core/boot/boot_options.h"
#include "core/boot/numbered_variables.h"
#include "core/strings/hii_strings.h"
#include "core/text/key_map.h"

PoolArray<HOTKEY_BOOT_ENTRY> gHotKeyBootEntries;

namespace {

constexpr uint32_t BOOT_OPTION_SUPPORT_KEY = 0x1;

// The fields of a key option's KeyData: one bit for each modifier, and the number of keys that follow.
constexpr unsigned FIRST_MODIFIER_BIT = 8;
constexpr unsigned KEY_COUNT_SHIFT = 30;
constexpr uint32_t MODIFIERS[] = {ANY_SHIFT_PRESSED, ANY_CONTROL_PRESSED,  ANY_ALT_PRESSED,
                                  ANY_LOGO_PRESSED,  EFI_MENU_KEY_PRESSED, EFI_SYS_REQ_PRESSED};

std::optional<HOTKEY_BOOT_ENTRY> ParseKeyOption(ByteSpan value) {
    ByteReader reader(value);
    HOTKEY_BOOT_ENTRY entry{};
    const uint32_t keyData = reader.U32();
    entry.optionCrc = reader.U32();
    entry.optionNumber = reader.U16();

    entry.key.KeyShiftState = EFI_SHIFT_STATE_VALID;
    for (size_t i = 0; i < std::size(MODIFIERS); ++i) {
        if ((keyData >> (FIRST_MODIFIER_BIT + i) & 1) != 0) {
            entry.key.KeyShiftState |= MODIFIERS[i];
        }
    }
    for (size_t i = 0; i < keyData >> KEY_COUNT_SHIFT; ++i) {
        const auto key = reader.Read<EFI_INPUT_KEY>();
        entry.key.ScanCode |= key.ScanCode;
        entry.key.UnicodeChar |= key.UnicodeChar;
    }
    return reader.Ok() ? std::optional(entry) : std::nullopt;
}

bool IsOptionUnchanged(const HOTKEY_BOOT_ENTRY& entry) {
    PoolBytes option;
    ReadVariable(MakeOptionVariableName(u"Boot", entry.optionNumber).data(), EFI_GLOBAL_VARIABLE_GUID, option);
    return !option.empty() && entry.optionCrc != 0 && entry.optionCrc == Crc32(option);
}

void AnnounceHotKeySupport() {
    constexpr char16_t NAME[] = u"BootOptionSupport";
    uint32_t attributes = VARIABLE_VOLATILE_RUNTIME;
    const uint32_t support = ReadVariableAs<uint32_t>(NAME, EFI_GLOBAL_VARIABLE_GUID, &attributes).value_or(0);
    WriteVariable(NAME, EFI_GLOBAL_VARIABLE_GUID, attributes, AsBytes(support | BOOT_OPTION_SUPPORT_KEY));
}

} // namespace

void LoadHotKeyBootEntries() {
    gHotKeyBootEntries.Reset();
    AnnounceHotKeySupport();
    EFI_UNICODE_COLLATION2_PROTOCOL* collation = nullptr;
    if (EFI_ERROR(LocateUnicodeCollation(collation))) {
        return;
    }
    for (VariableNames variable; variable.Next();) {
        if (MatchNumberedVariable(*collation, variable, u"Key")) {
            AddHotKeyBootEntry(variable.Name());
        }
    }
}

void AddHotKeyBootEntry(const char16_t* variableName) {
    PoolBytes value;
    ReadVariable(variableName, EFI_GLOBAL_VARIABLE_GUID, value);
    const std::optional<HOTKEY_BOOT_ENTRY> entry = ParseKeyOption(value);
    if (entry && IsOptionUnchanged(*entry)) {
        std::ignore = gHotKeyBootEntries.Append(*entry);
    }
}

const HOTKEY_BOOT_ENTRY* FindHotKeyBootEntry(const KEY_CODE_RECORD& key) {
    for (const HOTKEY_BOOT_ENTRY& entry : gHotKeyBootEntries) {
        if (KeyMatches(key, entry.key)) {
            return &entry;
        }
    }
    return nullptr;
}
