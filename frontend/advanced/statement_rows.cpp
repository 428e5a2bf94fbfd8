/*
 * Builds the node rows of a form's list from control records. A row node comes first and receives
 * its control and expansion, because the parts appended beneath it copy both from it. Then follow,
 * as the control's type asks, a link arrow, a prompt, DRAM readouts and a value, each under a
 * style key chosen by type and form, and ApplyFormStyles runs last on the complete row. Plain
 * controls and the entries of special templates share this path through AddRow. Readouts and
 * values start their refresh countdown as they are created.
 */
#include "frontend/advanced/statement_rows.h"

#include "forms/ifr/ifr_fields.h"
#include "frontend/advanced/advanced_mode.h"
#include "frontend/advanced/form_ids.h"
#include "frontend/advanced/form_styles.h"
#include "frontend/advanced/navigation.h"
#include "frontend/binding/page_lookup.h"
#include "frontend/binding/question_values.h"
#include "frontend/binding/refresh_countdowns.h"
#include "frontend/binding/special_rows.h"
#include "frontend/board_info/dram_readouts.h"

#include <bit>

namespace {

constexpr std::u16string_view SEPARATOR_PROMPT = u":--:";
// The last step of a readout prompt family. Kinds from 4 upwards all share it.
constexpr uint8_t SINGLE_READOUT_PROMPT_INDEX = 4;

// Gives 0 when the page is not in use. That is no valid IFR form id, so the comparisons with
// particular forms then fail and the general styles apply.
uint16_t FormIdOf(const SETUP_CONTROL_RECORD& control) {
    const SETUP_PAGE_RECORD* page = FindUsedPage(control.PageId);
    return page != nullptr ? page->FormId : 0;
}

bool IsSubtitle(const SETUP_CONTROL_RECORD& control) {
    return IsOpcode(control.Opcode, EFI_IFR_SUBTITLE_OP);
}

// Goes by opcode, except for the reset button, which is known by its control type alone. Expanded
// entries are not put to this test.
bool HasRow(const SETUP_CONTROL_RECORD& control) {
    return IsQuestion(control.Opcode) || IsSubtitle(control) || IsOpcode(control.Opcode, EFI_IFR_TEXT_OP) ||
           control.Type == CONTROL_TYPE_RESET_BUTTON;
}

bool HasButtonPrompt(const SETUP_CONTROL_RECORD& control) {
    return control.Type == CONTROL_TYPE_REF || control.Type == CONTROL_TYPE_PASSWORD ||
           control.Type == CONTROL_TYPE_ACTION;
}

UI_NODE& AppendNode(UI_NODE& parent, WIDGET_TYPE widget, CONTENT_TYPE content, uint32_t key) {
    UI_NODE& node = AppendChildNode(parent, std::make_unique<UI_NODE>());
    node.WidgetType = widget;
    node.ContentType = content;
    node.PropertyListId = key;
    return node;
}

// The row must already hold its control and expansion, since they are copied here and not looked
// up later. The value and refresh code reads the control from the part itself, without going
// through the row.
UI_NODE& AppendRowPart(UI_NODE& row, WIDGET_TYPE widget, CONTENT_TYPE content, uint32_t key) {
    UI_NODE& part = AppendNode(row, widget, content, key);
    part.Tag = UI_NODE_TAG_STATEMENT;
    part.Control = row.Control;
    part.Expansion = row.Expansion;
    return part;
}

uint32_t RowKey(const SETUP_CONTROL_RECORD& control) {
    if (IsSubtitle(control) || control.Type == CONTROL_TYPE_TEXT) {
        return STYLE_TEXT_ROW;
    }
    if (control.Type == CONTROL_TYPE_DATE || control.Type == CONTROL_TYPE_TIME) {
        return STYLE_DATE_TIME_ROW;
    }
    return control.Type == CONTROL_TYPE_REF ? STYLE_LINK_ROW : STYLE_ROW;
}

// The order of the tests matters: button prompts keep the button style even on the module
// information form, and subtitles are recognised by opcode before the switch looks at the type.
uint32_t PromptKey(const SETUP_CONTROL_RECORD& control) {
    const bool inTable = FormIdOf(control) == FORM_ID_MODULE_INFORMATION;
    if (HasButtonPrompt(control)) {
        return STYLE_BUTTON_PROMPT;
    }
    if (IsSubtitle(control)) {
        return inTable ? STYLE_TABLE_SUBTITLE : STYLE_SUBTITLE_PROMPT;
    }
    switch (control.Type) {
    case CONTROL_TYPE_TEXT:
        return inTable ? STYLE_TABLE_PROMPT : STYLE_TEXT_PROMPT;
    case CONTROL_TYPE_CHECKBOX:
        return STYLE_CHECKBOX_PROMPT;
    case CONTROL_TYPE_ONE_OF:
        return STYLE_ONE_OF_PROMPT;
    default:
        return STYLE_PROMPT;
    }
}

// A link, password or action is worked through its prompt, so that prompt is a push button with a
// callback. For other controls the prompt is a plain label and the value node takes the input.
UI_NODE& AddPrompt(UI_NODE& row) {
    const bool isButton = HasButtonPrompt(*row.Control);
    UI_NODE& prompt = AppendRowPart(row, isButton ? WIDGET_TYPE_PUSH_BUTTON : WIDGET_TYPE_TEXT_LABEL, CONTENT_PROMPT,
                                    PromptKey(*row.Control));
    prompt.DisplayStyle = DISPLAY_STYLE_STRING;
    prompt.HasCallback = isButton;
    return prompt;
}

// Replaces the key that PromptKey chose, so it must run after AddPrompt and before the styles are
// applied. The keys of a family are consecutive: kind 2 on a ONE_OF prompt gives
// STYLE_FIRST_READOUT_ONE_OF_PROMPT + 2, and kind 6 is capped to + 4.
void SetReadoutKind(UI_NODE& prompt, uint8_t kind) {
    const uint32_t firstKey =
        prompt.PropertyListId == STYLE_ONE_OF_PROMPT ? STYLE_FIRST_READOUT_ONE_OF_PROMPT : STYLE_FIRST_READOUT_PROMPT;
    prompt.PropertyListId = firstKey + std::min(kind, SINGLE_READOUT_PROMPT_INDEX);
}

// The content type has to be set before the countdown starts, because StartRefreshCountdown
// recognises a readout by it and gives it the short interval of live readings.
void AddReadout(UI_NODE& row, uint32_t key, uint8_t selector) {
    UI_NODE& readout = AppendRowPart(row, WIDGET_TYPE_TITLED_IMAGE, CONTENT_READOUT, key);
    readout.DisplayStyle = DISPLAY_STYLE_STRING;
    readout.Item.As<ITEM_READOUT>() = {GetPromptToken(row.Control->Opcode), selector};
    StartRefreshCountdown(readout);
}

void AddReadouts(UI_NODE& row, UI_NODE& prompt) {
    const SETUP_CONTROL_RECORD& control = *row.Control;
    const uint16_t formId = FormIdOf(control);
    if ((formId != FORM_ID_TUNING && formId != FORM_ID_DRAM_TIMINGS) ||
        (control.Type != CONTROL_TYPE_ONE_OF && control.Type != CONTROL_TYPE_STRING)) {
        return;
    }
    const std::optional<uint8_t> kind = FindDramReadoutItem(GetPromptToken(control.Opcode));
    if (!kind) {
        return;
    }
    SetReadoutKind(prompt, *kind);
    // Up to the last channel, a kind is the highest channel index to show. Above that, the kind is
    // itself the selector of one single readout.
    if (*kind > DRAM_READOUT_LAST_CHANNEL) {
        AddReadout(row, *kind == DRAM_READOUT_VOLTAGE ? STYLE_VOLTAGE_READOUT : STYLE_SINGLE_READOUT, *kind);
        return;
    }
    // The bound is inclusive: kind 0 adds one readout, and kind 1 adds two, with selectors 0 and 1
    // and two neighbouring style keys.
    for (uint8_t channel = 0; channel <= *kind; ++channel) {
        AddReadout(row, STYLE_FIRST_CHANNEL_READOUT + channel, channel);
    }
}

// STYLE_ACTION_VALUE is only the starting key. SetValueNodeStyle replaces it for the types that it
// knows, so it remains for actions and the other types without an editor.
void AddValue(UI_NODE& row) {
    UI_NODE& value = AppendRowPart(row, WIDGET_TYPE_TEXT_LABEL, CONTENT_VALUE, STYLE_ACTION_VALUE);
    SetValueNodeStyle(value);
    StartRefreshCountdown(value);
}

void StatementHoverAction(const NodeEvent& event) {
    // An event that carries a value counts as leaving. The remembered row is then left alone, so
    // it still names the last row entered.
    const bool leaving = event.value.has_value();
    ShowHelpLine(leaving ? nullptr : &event.node);
    if (!leaving) {
        RememberFocusedRow(event.node);
    }
}

// The row stores a pointer to the control and no copy, so the record must outlive the row. The
// expansion is null for a control from the setup data itself.
UI_NODE& AddRow(UI_NODE& list, SETUP_CONTROL_RECORD& control, std::shared_ptr<ExpandedControl> expansion) {
    UI_NODE& row = AppendNode(list, WIDGET_TYPE_ROW, CONTENT_STATEMENT_ROW, RowKey(control));
    row.Tag = UI_NODE_TAG_STATEMENT;
    row.Control = &control;
    row.Expansion = std::move(expansion);
    row.Item.Handler = StatementHoverAction;
    row.HasCallback = true;

    // A text whose prompt is exactly this marker becomes a line, without prompt, readouts or
    // value.
    if (control.Type == CONTROL_TYPE_TEXT && StatementPrompt(control) == SEPARATOR_PROMPT) {
        AppendRowPart(row, WIDGET_TYPE_SEPARATOR, CONTENT_NONE, STYLE_SEPARATOR);
    } else {
        if (control.Type == CONTROL_TYPE_REF) {
            AppendRowPart(row, WIDGET_TYPE_IMAGE, CONTENT_NONE, STYLE_LINK_ARROW);
        }
        // AddPrompt runs first, as an argument, so the prompt precedes the readouts among the
        // row's children. The reference stays valid while readouts are appended, because the nodes
        // are allocated one by one.
        AddReadouts(row, AddPrompt(row));
        // Subtitles have no value, and links and passwords show just their button. An action does
        // get a value node, for the sake of its countdown.
        if (!IsSubtitle(control) && control.Type != CONTROL_TYPE_REF && control.Type != CONTROL_TYPE_PASSWORD) {
            AddValue(row);
        }
    }
    // By now all parts exist and have their final keys, including a prompt key that SetReadoutKind
    // has changed.
    ApplyFormStyles(row);
    return row;
}

// The callback flag follows from the widget: drop-downs, switches and edit boxes get it, while
// labels and the date and time editors have it cleared.
void SetStyles(UI_NODE& node, WIDGET_TYPE widget, DisplayStyle display, DataStyle data, uint32_t key) {
    node.WidgetType = widget;
    node.DisplayStyle = display;
    node.DataStyle = data;
    node.PropertyListId = key;
    node.HasCallback =
        widget == WIDGET_TYPE_DROP_DOWN || widget == WIDGET_TYPE_SLIDE_SWITCH || widget == WIDGET_TYPE_EDIT_BOX;
}

// The styles of a family must stay in order of width, as the step is added to the first one. A
// width of 4 gives step 2, hence DISPLAY_STYLE_INT8 + 2 for a signed number. Hexadecimal numbers
// take the unsigned family.
void SetNumberStyles(UI_NODE& node) {
    // Each family of styles runs over the widths 1, 2, 4 and 8.
    const int step = std::countr_zero(GetValueWidth(node.Control->Opcode));
    const bool isSigned = NumberFormatOf(*node.Control) == NUMBER_FORMAT_SIGNED;
    const auto display = static_cast<DisplayStyle>((isSigned ? DISPLAY_STYLE_INT8 : DISPLAY_STYLE_UINT8) + step);
    const auto data = static_cast<DataStyle>((isSigned ? DATA_STYLE_INT8 : DATA_STYLE_UINT8) + step);
    SetStyles(node, WIDGET_TYPE_EDIT_BOX, display, data, STYLE_EDIT_VALUE);
}

} // namespace

// Needs a node whose control is set. It overwrites widget, styles, key and callback flag together,
// but leaves the node untouched for types without a case.
void SetValueNodeStyle(UI_NODE& node) {
    switch (node.Control->Type) {
    case CONTROL_TYPE_TEXT:
        SetStyles(node, WIDGET_TYPE_TEXT_LABEL, DISPLAY_STYLE_STRING, DATA_STYLE_NONE,
                  FormIdOf(*node.Control) == FORM_ID_MODULE_INFORMATION ? STYLE_TABLE_VALUE : STYLE_TEXT_VALUE);
        break;
    case CONTROL_TYPE_DATE:
        SetStyles(node, WIDGET_TYPE_DATE_EDITOR, DISPLAY_STYLE_DATE, DATA_STYLE_NONE, STYLE_DATE_VALUE);
        break;
    case CONTROL_TYPE_TIME:
        SetStyles(node, WIDGET_TYPE_TIME_EDITOR, DISPLAY_STYLE_TIME, DATA_STYLE_NONE, STYLE_TIME_VALUE);
        break;
    case CONTROL_TYPE_ONE_OF:
        SetStyles(node, WIDGET_TYPE_DROP_DOWN, DISPLAY_STYLE_OPTION, DATA_STYLE_OPTION_LIST, STYLE_ONE_OF_VALUE);
        break;
    case CONTROL_TYPE_CHECKBOX:
    case CONTROL_TYPE_CHECKBOX_GUID:
        SetStyles(node, WIDGET_TYPE_SLIDE_SWITCH, DISPLAY_STYLE_BOOLEAN, DATA_STYLE_NONE, STYLE_CHECKBOX_VALUE);
        break;
    case CONTROL_TYPE_NUMERIC:
        SetNumberStyles(node);
        break;
    case CONTROL_TYPE_STRING:
        SetStyles(node, WIDGET_TYPE_EDIT_BOX, DISPLAY_STYLE_STRING, DATA_STYLE_STRING, STYLE_EDIT_VALUE);
        break;
    default:
        // The node of an action only carries its countdown; ordered lists and reset buttons have no editor.
        break;
    }
}

UI_NODE* BuildStatementRow(UI_NODE& list, SETUP_CONTROL_RECORD& control) {
    return HasRow(control) ? &AddRow(list, control, nullptr) : nullptr;
}

// The record of an expanded row lies inside its entry, so the entry is handed to the row along
// with it. Otherwise nothing here would hold the entry once the returned list is gone.
void BuildExpandedRows(UI_NODE& list, const SETUP_CONTROL_RECORD& origin) {
    for (const std::shared_ptr<ExpandedControl>& entry : ExpandSpecialControl(origin)) {
        AddRow(list, entry->copy.Record(), entry);
    }
}

// This row has no control, statement tag or hover handler, so it neither sets the help line nor
// becomes the remembered row. The page id travels in the path button's number.
void AddBackRow(UI_NODE& list, const SETUP_PAGE_RECORD& page) {
    UI_NODE& row = AppendNode(list, WIDGET_TYPE_ROW, CONTENT_STATEMENT_ROW, STYLE_BACK_ROW);
    // The arrow answers a click as the path beside it does; only the path takes the focus.
    UI_NODE& arrow = AppendNode(row, WIDGET_TYPE_PUSH_BUTTON, CONTENT_POINTER_BUTTON, STYLE_BACK_ICON);
    arrow.Item.Handler = BackAction;
    arrow.HasCallback = true;
    UI_NODE& button = AppendNode(row, WIDGET_TYPE_PUSH_BUTTON, CONTENT_PAGE_PATH, STYLE_BACK_BUTTON);
    button.DisplayStyle = DISPLAY_STYLE_STRING;
    button.Item.Number = page.PageId;
    button.Item.Handler = BackAction;
    button.HasCallback = true;
    ApplyFormStyles(row);
}

// The search begins at the row's first child view. A row whose view is not yet made or is hidden
// yields null.
CView* FindRowFocusView(const UI_NODE& row) {
    return row.View && row.View->Visible() ? CView::FindNextFocusable(row.View->GetFirstChild()) : nullptr;
}
