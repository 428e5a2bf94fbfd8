#include "frontend/binding/statement_edits.h"

#include "core/front_end.h"
#include "core/variables/variable_indexes.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/load_option_edits.h"
#include "forms/storage/config_strings.h"
#include "forms/text/date_time.h"
#include "frontend/advanced/navigation.h"
#include "frontend/binding/language.h"
#include "frontend/binding/question_values.h"
#include "frontend/binding/special_actions.h"
#include "frontend/dialogs/password_dialog.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/nodes/screens.h"

namespace {

void FollowLink(SETUP_CONTROL_RECORD& control) {
    const bool handled = HandleSpecialControl(control);
    if (control.TargetPageId == NO_PAGE || (handled && !WantsCallback(control))) {
        return;
    }
    SaveValueBeforeCallback(nullptr);
    if (EFI_ERROR(TellDriverOfChange(control))) {
        ReloadFormPage();
    } else {
        ShowFormPage(control.TargetPageId);
    }
}

void RunAction(const SETUP_CONTROL_RECORD& control) {
    RouteActionConfig(control);
    SaveValueBeforeCallback(nullptr);
    TellDriverOfChange(control);
    RefreshAfterChange();
}

void ChangeDateOrTime(const SETUP_CONTROL_RECORD& control, const EFI_TIME& entered) {
    EFI_TIME time{};
    if (EFI_ERROR(GetDateTimeValue(control, time))) {
        return;
    }
    if (control.Type == CONTROL_TYPE_DATE) {
        time.Year = entered.Year;
        time.Month = entered.Month;
        time.Day = entered.Day;
    } else {
        time.Hour = entered.Hour;
        time.Minute = entered.Minute;
        time.Second = entered.Second;
    }
    SaveValueBeforeCallback(&control);
    if (!EFI_ERROR(SetDateTimeValue(control, time)) && IsDateTimeKeptInVariable(control)) {
        TellDriverOfChange(control);
    }
}

// False when the value could not be stored or the driver refused it.
bool ChangeQuestion(const SETUP_CONTROL_RECORD& control, std::span<const uint8_t> value) {
    SaveValueBeforeCallback(&control);
    if (EFI_ERROR(WriteQuestionBytes(control, value)) || EFI_ERROR(TellDriverOfChange(control))) {
        return false;
    }
    if ((control.Flags & CONTROL_FLAG_RESET_REQUIRED) != 0) {
        gResetRequired = true;
    }
    return true;
}

void DeleteChosenOption(uint32_t selector, uint16_t optionNumber) {
    if (selector == VARIABLE_DELETE_BOOT_OPTION) {
        DeleteBootOption(optionNumber);
    } else {
        DeleteDriverOption(optionNumber);
    }
    ReloadFormPage();
}

void ChooseOption(const UI_NODE& node, size_t index) {
    if (index >= node.OptionCache.Options.size()) {
        return;
    }
    const uint32_t variable = node.Control->VariableIndex;
    const uint64_t value = node.OptionCache.Options[index].Value;
    if (!ChangeQuestion(*node.Control, TypedValue::From(value).Bytes())) {
        return;
    }
    if (variable == VARIABLE_LANGUAGE && AdoptWorkingLanguage()) {
        RefreshAllTrees();
    } else if ((variable == VARIABLE_DELETE_BOOT_OPTION || variable == VARIABLE_DELETE_DRIVER_OPTION) && index != 0) {
        DeleteChosenOption(variable, static_cast<uint16_t>(value));
    }
}

void ChangeValue(UI_NODE& node, const TypedValue& value) {
    const SETUP_CONTROL_RECORD& control = *node.Control;
    if (control.Type == CONTROL_TYPE_DATE || control.Type == CONTROL_TYPE_TIME) {
        ChangeDateOrTime(control, value.As<EFI_TIME>());
    } else if (control.Type == CONTROL_TYPE_ONE_OF) {
        ChooseOption(node, value.As<uint32_t>());
    } else {
        ChangeQuestion(control, value.Bytes());
    }
    // Whether or not the value was taken, the widget must show the one that is stored.
    node.Raise(NODE_DIRTY_VALUE);
    RefreshAfterChange();
}

} // namespace

void ActivateStatement(UI_NODE& node, const TypedValue& value) {
    switch (node.Control->Type) {
    case CONTROL_TYPE_REF:
        FollowLink(*node.Control);
        break;
    case CONTROL_TYPE_ACTION:
        RunAction(*node.Control);
        break;
    case CONTROL_TYPE_PASSWORD:
        OpenPasswordDialog(*node.Control);
        break;
    default:
        if (value.HasValue()) {
            ChangeValue(node, value);
        }
        break;
    }
}
