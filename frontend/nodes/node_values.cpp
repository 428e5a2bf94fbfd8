#include "frontend/nodes/node_values.h"

#include "forms/controls/conditions.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/text/date_time.h"
#include "frontend/binding/question_values.h"
#include "frontend/binding/special_rows.h"
#include "frontend/board_info/dram_readouts.h"
#include "frontend/nodes/item_values.h"
#include "frontend/texts.h"

namespace {

std::u16string PromptText(const UI_NODE& node) {
    if (node.Expansion && node.Expansion->prompt) {
        return *node.Expansion->prompt;
    }
    return StatementPrompt(*node.Control);
}

TypedValue CurrentOption(UI_NODE& node) {
    const CONDITION_RESULT condition = EvaluateControlCondition(*node.Control);
    // The options of a suppressed question may be incomplete, and must not be used to repair its value.
    if (condition != CONDITION_NONE && condition != CONDITION_GRAYED_OUT) {
        return {};
    }
    GetOptionList(*node.Control, node.OptionCache);
    return TypedValue::From<uint64_t>(ResolveCurrentOption(*node.Control, node.OptionCache));
}

TypedValue StatementValue(UI_NODE& node) {
    const SETUP_CONTROL_RECORD& control = *node.Control;
    switch (control.Type) {
    case CONTROL_TYPE_TEXT:
        return TypedValue::FromText(HiiText(control.HiiHandle, ReadOpcode<EFI_IFR_TEXT>(control.Opcode).TextTwo));
    case CONTROL_TYPE_DATE:
    case CONTROL_TYPE_TIME: {
        EFI_TIME time{};
        GetDateTimeValue(control, time);
        return TypedValue::From(time);
    }
    case CONTROL_TYPE_ONE_OF:
        return CurrentOption(node);
    case CONTROL_TYPE_CHECKBOX:
    case CONTROL_TYPE_CHECKBOX_GUID:
    case CONTROL_TYPE_NUMERIC:
        return TypedValue::FromBytes(ReadQuestionBytes(control));
    case CONTROL_TYPE_STRING:
        return TypedValue::FromText(TextFromBytes(ReadQuestionBytes(control)));
    case CONTROL_TYPE_PASSWORD:
        return TypedValue::FromText(u"");
    default:
        return {};
    }
}

OptionList OneOfOptions(UI_NODE& node) {
    GetOptionList(*node.Control, node.OptionCache);
    OptionList list;
    for (const QUESTION_OPTION& option : node.OptionCache.Options) {
        list.options.emplace_back(HiiText(node.OptionCache.StringPackage, option.Token));
    }
    return list;
}

NumberRange NumericRange(const SETUP_CONTROL_RECORD& control) {
    NumberRange range{GetMinimumValue(control.Opcode), GetMaximumValue(control.Opcode), GetStepValue(control.Opcode),
                      NumberFormatOf(control)};
    if (range.format == NUMBER_FORMAT_SIGNED) {
        range.minimum = SignExtend(range.minimum, GetValueWidth(control.Opcode));
        range.maximum = SignExtend(range.maximum, GetValueWidth(control.Opcode));
    }
    return range;
}

TypedData StatementData(UI_NODE& node) {
    const SETUP_CONTROL_RECORD& control = *node.Control;
    switch (control.Type) {
    case CONTROL_TYPE_ONE_OF:
        return OneOfOptions(node);
    case CONTROL_TYPE_NUMERIC:
        return NumericRange(control);
    case CONTROL_TYPE_PASSWORD:
    case CONTROL_TYPE_STRING:
        return StringLimits{static_cast<uint16_t>(GetMinimumValue(control.Opcode)),
                            static_cast<uint16_t>(GetMaximumValue(control.Opcode))};
    default:
        return {};
    }
}

} // namespace

std::u16string StatementHelp(const UI_NODE& node) {
    if (node.Expansion && node.Expansion->help) {
        return *node.Expansion->help;
    }
    return node.Control != nullptr ? HiiText(node.Control->HiiHandle, node.Control->Help) : u"";
}

TypedValue ReadNodeValue(UI_NODE& node) {
    if (node.Tag == UI_NODE_TAG_ITEM) {
        return ReadItemValue(node);
    }
    if (node.Control == nullptr) {
        return {};
    }
    switch (node.ContentType) {
    case CONTENT_PROMPT:
    case CONTENT_FOCUSABLE_PROMPT:
        return TypedValue::FromText(PromptText(node));
    case CONTENT_HELP:
        return TypedValue::FromText(StatementHelp(node));
    case CONTENT_VALUE:
        return StatementValue(node);
    case CONTENT_READOUT: {
        const ITEM_READOUT& readout = node.Item.As<ITEM_READOUT>();
        return TypedValue::FromText(GetDramReadoutText(readout.PromptId, readout.Selector));
    }
    default:
        return {};
    }
}

TypedData BuildNodeData(UI_NODE& node) {
    if (node.Tag == UI_NODE_TAG_ITEM) {
        return BuildItemData(node);
    }
    return node.ContentType == CONTENT_VALUE && node.Control != nullptr ? StatementData(node) : TypedData();
}

WidgetState ComputeNodeState(const UI_NODE& node) {
    if (node.Control == nullptr) {
        return node.State;
    }
    switch (EvaluateControlCondition(*node.Control)) {
    case CONDITION_SUPPRESSED:
        return WIDGET_STATE_HIDDEN;
    case CONDITION_GRAYED_OUT:
        return WIDGET_STATE_DISABLED;
    case CONDITION_NONE: {
        const bool readOnly = node.Tag == UI_NODE_TAG_STATEMENT && (node.Control->Flags & CONTROL_FLAG_READ_ONLY) != 0;
        return readOnly ? WIDGET_STATE_DISABLED : WIDGET_STATE_NORMAL;
    }
    default:
        return WIDGET_STATE_NORMAL;
    }
}
