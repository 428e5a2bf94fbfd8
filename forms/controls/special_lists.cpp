#include "forms/controls/special_lists.h"

#include "core/boot/legacy_order.h"
#include "core/post/languages.h"
#include "core/strings/hii_strings.h"
#include "core/variables/value_cache.h"
#include "forms/controls/load_option_edits.h"
#include "forms/formsets/form_strings.h"
#include "forms/ifr/ifr_fields.h"
#include "platform/protocols/legacy_bios.h"
#include "platform/text.h"
#include "resources/strings/forms.h"

namespace {

constexpr size_t WORD_OPTION_LENGTH = offsetof(EFI_IFR_ONE_OF_OPTION, Value) + sizeof(uint16_t);

// HII strings cannot be deleted, so the strings made for the options' names are used again.
struct NameTokens {
    EFI_HII_HANDLE listHandle = nullptr; // the package of the list that was built last
    PoolArray<EFI_STRING_ID> tokens;     // by option index; 0 for none
};
NameTokens gBootNameTokens;
NameTokens gDriverNameTokens;

NameTokens& GetNameTokens(OptionKind kind) {
    return kind == OptionKind::Boot ? gBootNameTokens : gDriverNameTokens;
}

EFI_STRING_ID GetOptionNameToken(OptionKind kind, EFI_HII_HANDLE handle, size_t index) {
    const auto& options = GetLoadOptionSet(kind).Options;
    if (index >= options.size()) {
        return INVALID_STRING_ID;
    }
    const char16_t* name =
        kind == OptionKind::Boot ? GetBootOptionName(options[index]) : options[index].description.get();
    name = TextView(name).data();
    NameTokens& cache = GetNameTokens(kind);
    if (handle != cache.listHandle || (index >= cache.tokens.size() && !cache.tokens.Resize(options.size()))) {
        return NewHiiStringAllLanguages(handle, name);
    }

    EFI_STRING_ID& token = cache.tokens[index];
    const bool isCached = token != 0 && token != INVALID_STRING_ID;
    if (isCached && TextView(GetHiiStringWithFallback(handle, token)) == name) {
        return token;
    }
    // After an edit the old name may still be on show, in the list of changes.
    token = isCached && !gValueChanged ? SetStringAllLanguages(handle, token, name)
                                       : NewHiiStringAllLanguages(handle, name);
    return token;
}

class OptionListBuilder {
public:
    void Add(EFI_STRING_ID text, uint16_t value, bool isDefault = false) {
        EFI_IFR_ONE_OF_OPTION option{};
        option.Header.OpCode = EFI_IFR_ONE_OF_OPTION_OP;
        option.Option = text;
        option.Type = EFI_IFR_TYPE_NUM_SIZE_16;
        option.Flags = EFI_IFR_TYPE_NUM_SIZE_16 | (isDefault ? EFI_IFR_OPTION_DEFAULT : 0);
        option.Value.u16 = value;
        m_complete = m_complete && m_options.AppendRecord(option, WORD_OPTION_LENGTH);
    }

    void AddDisabled(EFI_HII_HANDLE handle, uint16_t marker) {
        Add(NewHiiStringAllLanguages(handle, GetEngineString(STRING_DISABLED).get()), marker);
    }

    bool InstallIn(ControlCopy& control) const { return m_complete && control.ReplaceScope(m_options); }

private:
    OpcodeBuffer m_options;
    bool m_complete = true;
};

void BuildLoadOptionList(OptionKind kind, ControlCopy& control, uint16_t currentIndex) {
    const LOAD_OPTION_SET set = GetLoadOptionSet(kind);
    EFI_HII_HANDLE handle = control.Record().HiiHandle;
    if (NameTokens& cache = GetNameTokens(kind); cache.listHandle != handle) {
        cache = {handle, {}};
    }
    OptionListBuilder list;
    for (size_t i = 0; i < set.Options.size(); ++i) {
        if (!set.Options[i].IsHidden()) {
            list.Add(GetOptionNameToken(kind, handle, i), set.Options[i].number, i == currentIndex);
        }
    }
    list.AddDisabled(handle, set.DisabledMarker);
    list.InstallIn(control);
}

EFI_STRING_ID CopyToEnginePackage(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
    return NewHiiStringAllLanguages(gEngineHiiHandle, TextView(GetHiiStringWithFallback(handle, id)).data());
}

} // namespace

void BuildLanguageOptionList(ControlCopy& control) {
    OptionListBuilder list;
    for (size_t i = 0; i < gLanguageCount; ++i) {
        LANGUAGE_ENTRY& language = gLanguageTable[i];
        language.nameId = SetStringAllLanguages(gEngineHiiHandle, language.nameId, language.name);
        list.Add(language.nameId, static_cast<uint16_t>(i));
    }
    if (!list.InstallIn(control)) {
        return;
    }
    SETUP_CONTROL_RECORD& record = control.Record();
    control.SetPrompt(CopyToEnginePackage(record.HiiHandle, GetPromptToken(record.Opcode)));
    control.SetHelp(CopyToEnginePackage(record.HiiHandle, GetHelpToken(record.Opcode)));
    record.HiiHandle = gEngineHiiHandle;
}

void BuildBootOptionOptionList(ControlCopy& control, uint16_t currentIndex) {
    BuildLoadOptionList(OptionKind::Boot, control, currentIndex);
}

void BuildDriverOptionOptionList(ControlCopy& control, uint16_t currentIndex) {
    BuildLoadOptionList(OptionKind::Driver, control, currentIndex);
}

void BuildBbsDeviceOptionList(ControlCopy& control, uint16_t currentIndex) {
    if (gSelectedLegacyOption == nullptr) {
        return;
    }
    const SETUP_CONTROL_RECORD& record = control.Record();
    const auto& devices = gSelectedLegacyOption->legacyDevices;
    OptionListBuilder list;
    for (size_t i = 0; i < devices.size(); ++i) {
        list.Add(NewHiiStringAllLanguages(record.HiiHandle, devices[i].name), devices[i].bbsIndex, i == currentIndex);
    }
    list.AddDisabled(record.HiiHandle, gBootDisabledMarker);
    if (list.InstallIn(control) && record.Opcode->OpCode == EFI_IFR_ONE_OF_OP) {
        const size_t firstDevice = gSelectedLegacyOption->groupOffset + sizeof(LEGACY_GROUP_HEADER);
        control.SetVarStoreOffset(static_cast<uint16_t>(GetVarStoreOffset(record) + firstDevice));
    }
}

EFI_STRING_ID GetBootOptionNameToken(EFI_HII_HANDLE handle, size_t index) {
    return GetOptionNameToken(OptionKind::Boot, handle, index);
}

EFI_STRING_ID GetDriverOptionNameToken(EFI_HII_HANDLE handle, size_t index) {
    return GetOptionNameToken(OptionKind::Driver, handle, index);
}

void ResetOptionNameTokens() {
    gBootNameTokens = {};
    gDriverNameTokens = {};
}
