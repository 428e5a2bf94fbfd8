#include "forms/text/browser/control_type_map.h"

#include "core/security/drive_passwords.h"
#include "core/security/passwords.h"
#include "core/setup_data/setup_data.h"
#include "core/variables/value_cache.h"
#include "core/variables/variable_indexes.h"
#include "forms/controls/control_values.h"
#include "forms/text/browser/application_object.h"
#include "forms/text/controls/date_time_controls.h"
#include "forms/text/controls/memo_control.h"
#include "forms/text/controls/menu_control.h"
#include "forms/text/controls/numeric_control.h"
#include "forms/text/controls/ordered_list_control.h"
#include "forms/text/controls/password_control.h"
#include "forms/text/controls/ref_control.h"
#include "forms/text/controls/string_control.h"
#include "forms/text/controls/text_control.h"

namespace {

void MenuSelectedCallback(ControlBase&, const CONTROL_CALLBACK_DATA& data) {
    gSetupApplication->History().Clear();
    gSetupApplication->GoToPage(data.pageIndex, PageChange::FromMenu);
}

void RefSelectedCallback(ControlBase& control, const CONTROL_CALLBACK_DATA& data) {
    const SETUP_CONTROL_RECORD& record = control.Record();
    if (gSetupApplication->GoToPage(data.pageIndex, PageChange::ByReference) && record.TargetQuestionId != 0 &&
        data.pageIndex == record.TargetPageId) {
        gSetupApplication->CurrentPage()->FocusQuestion(record.TargetQuestionId);
    }
}

void NoteResetRequired(const ControlBase& control) {
    gResetRequired = gResetRequired || (control.Record().Flags & CONTROL_FLAG_RESET_REQUIRED) != 0;
}

void ValueChangedCallback(ControlBase& control, const CONTROL_CALLBACK_DATA& data) {
    if (data.variableIndex >= GetVariableCount()) {
        return;
    }
    SetCachedValue(data.variableIndex, data.offset, data.width, data.value);
    if (data.variableIndex == VARIABLE_LANGUAGE) {
        SetCachedValueQuiet(data.variableIndex, data.offset, data.width, data.value);
    }
    NoteResetRequired(control);
}

void PasswordChangedCallback(ControlBase& control, const CONTROL_CALLBACK_DATA& data) {
    if (data.variableIndex >= GetVariableCount()) {
        return;
    }
    // A drive keeps its password itself.
    const auto* password = static_cast<const char16_t*>(data.value);
    if (SetHddPasswordFromControl(control.Record(), password) == EFI_UNSUPPORTED) {
        const bool isEncoded = IsEncodedPasswordControl(control.Record());
        const PoolString encoded = isEncoded ? EncodePasswordCopy(password, data.width) : nullptr;
        if (const char16_t* value = isEncoded ? encoded.get() : password) {
            SetCachedValue(data.variableIndex, data.offset, data.width, value);
        }
    }
    NoteResetRequired(control);
}

template <typename Control>
std::unique_ptr<ControlBase> Make() {
    return CreateTextObject<Control>();
}

struct CONTROL_TYPE_MAP_ENTRY {
    CONTROL_TYPE type;
    std::unique_ptr<ControlBase> (*create)();
    ControlCallback callback = nullptr;
};

constexpr CONTROL_TYPE_MAP_ENTRY gControlTypeMap[] = {
    {CONTROL_TYPE_MENU, Make<MenuControl>, MenuSelectedCallback},
    {CONTROL_TYPE_REF, Make<RefControl>, RefSelectedCallback},
    {CONTROL_TYPE_COMMAND_ITEM, Make<CommandItemControl>},
    {CONTROL_TYPE_TEXT, Make<TextControl>},
    {CONTROL_TYPE_STRING, Make<StringControl>, ValueChangedCallback},
    {CONTROL_TYPE_DATE, Make<DateControl>},
    {CONTROL_TYPE_TIME, Make<TimeControl>},
    {CONTROL_TYPE_ONE_OF, Make<PopupSelectControl>, ValueChangedCallback},
    {CONTROL_TYPE_CHECKBOX, Make<PopupSelectControl>, ValueChangedCallback},
    {CONTROL_TYPE_SUBTITLE, Make<MemoControl>},
    {CONTROL_TYPE_NUMERIC, Make<NumericControl>, ValueChangedCallback},
    {CONTROL_TYPE_ORDERED_LIST, Make<OrderedListControl>, ValueChangedCallback},
    {CONTROL_TYPE_PASSWORD, Make<PasswordControl>, PasswordChangedCallback},
    {CONTROL_TYPE_ACTION, Make<ActionControl>},
    {CONTROL_TYPE_RESET_BUTTON, Make<ResetButtonControl>},
};

} // namespace

EFI_STATUS CreateControl(const SETUP_CONTROL_RECORD& record, std::unique_ptr<ControlBase>& control) {
    for (const CONTROL_TYPE_MAP_ENTRY& entry : gControlTypeMap) {
        if (entry.type != record.Type) {
            continue;
        }
        control = entry.create();
        if (!control) {
            return EFI_OUT_OF_RESOURCES;
        }
        control->SetCallback(entry.callback);
        return control->Initialize(record);
    }
    return EFI_UNSUPPORTED;
}
