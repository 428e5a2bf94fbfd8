#include "frontend/nodes/dispatcher.h"

#include "core/front_end.h"
#include "core/strings/hii_strings.h"
#include "core/text/key_map.h"
#include "forms/browser/form_browser.h"
#include "frontend/actions/hot_keys.h"
#include "frontend/actions/launching.h"
#include "frontend/advanced/advanced_mode.h"
#include "frontend/advanced/navigation.h"
#include "frontend/binding/refresh_countdowns.h"
#include "frontend/binding/statement_edits.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/password_dialog.h"
#include "frontend/nodes/item_values.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/nodes/screens.h"
#include "gui/app/application.h"
#include "gui/front_end.h"
#include "platform/format.h"
#include "platform/protocols/post_boxes.h"
#include "platform/text.h"
#include "platform/uefi/console.h"
#include "resources/strings/dialogs.h"
#include "resources/strings/text_mode.h"

namespace {

// Sent along with WIDGET_EVENT_TICK by a date or time editor.
constexpr int32_t EDITOR_OPENED = 3001;
constexpr int32_t EDITOR_CLOSED = 3002;

constexpr POST_KEY_ENTRY ESCAPE_KEY = {SCAN_ESC, 0, 0};

bool gEditModeLeft = true;

UI_NODE& NodeOf(void* ownerContext) {
    return static_cast<UI_NODE&>(*static_cast<UI_NODE_INFO*>(ownerContext));
}

UI_NODE& RootOf(UI_NODE& node) {
    return node.Parent != nullptr ? RootOf(*node.Parent) : node;
}

bool IsOneOf(const UI_NODE& node, std::initializer_list<CONTENT_TYPE> contents) {
    return std::find(contents.begin(), contents.end(), node.ContentType) != contents.end();
}

void Notify(UI_NODE& node, const WidgetEvent& event) {
    const std::optional<int32_t> value =
        event.value.HasValue() ? std::optional(event.value.As<int32_t>()) : std::nullopt;
    node.Item.Handler({node, event.code, value});
}

void OnItemClick(UI_NODE& node, const WidgetEvent& event) {
    if (event.value.HasValue()) {
        StoreItemValue(node, event.value);
    }
    if (IsOneOf(node, {CONTENT_CHOICE, CONTENT_SWITCH, CONTENT_HOVER_SWITCH})) {
        // These widgets only ask for a value; they show it once it is handed back.
        RefreshNodeValues(&RootOf(node));
        UpdateNodeTree(&RootOf(node));
    } else if (node.ContentType == CONTENT_BOOT_ENTRY) {
        BootFromSetup(node.Item.Number);
    }
    Notify(node, event);
}

bool IsEscapeKey() {
    return KeyMatches(CGuiApplication::GetInstance().GetKeyRecord(), ESCAPE_KEY);
}

// A sub-page goes back to its parent. On a top page the Esc key is the hot key that leads to the start page, while any
// other key that a board maps to a cancel still offers to leave setup. So does Esc where another program has shown its
// own forms: the start page's tiles belong to the boot path, and that program wants its call to return.
void CancelFormPage() {
    CommitPendingEdit();
    if (ShowParentFormPage()) {
        return;
    }
    if (IsEscapeKey() && gSendFormHandles.empty()) {
        DispatchHotKey(CGuiApplication::GetInstance().GetKeyRecord());
    } else {
        ConfirmSpecialAction(MSGBOX_ACTION_DISCARD_AND_EXIT);
    }
}

void OnCancel(UI_NODE& node, const WidgetEvent& event) {
    switch (node.ContentType) {
    case CONTENT_UPDATER_FRAME:
    case CONTENT_PROFILE_FRAME:
    case CONTENT_SCREENSHOT_FRAME:
    case CONTENT_PASSWORD_FRAME:
    case CONTENT_FAVORITES_FRAME:
        Notify(node, event);
        break;
    case CONTENT_TOOL_LIST:
        node.Item.Handler({node, event.code, LIST_REQUEST_CANCEL});
        break;
    case CONTENT_BOOT_ORDER_PAGE:
        ShowActionBox(ENGINE_MESSAGE_SAVE_AND_EXIT, MSGBOX_ACTION_SAVE_BOOT_ORDER);
        break;
    case CONTENT_BBS_PAGE:
        ShowActionBox(ENGINE_MESSAGE_SAVE_AND_EXIT, MSGBOX_ACTION_START_PAGE);
        break;
    case CONTENT_ADVANCED_MODE:
        CancelFormPage();
        break;
    case CONTENT_TOOL_PAGE:
        node.Item.Handler ? Notify(node, event) : DismissDialog();
        break;
    case CONTENT_STRING_LIST:
    case CONTENT_DIALOG_FRAME:
    case CONTENT_POPUP_LIST_FRAME:
        DismissDialog();
        break;
    default:
        break;
    }
}

bool TakesCancel(const UI_NODE& node) {
    return node.Parent == nullptr || node.WidgetType == WIDGET_TYPE_LIST_BOX;
}

void OnTick(UI_NODE& node, const WidgetEvent& event) {
    const int32_t detail = event.value.As<int32_t>();
    if (detail == EDITOR_OPENED || detail == EDITOR_CLOSED) {
        gEditModeLeft = detail == EDITOR_CLOSED;
    }
    if (&node.Root() != gShownTree) {
        return;
    }
    if (node.ContentType == CONTENT_ADVANCED_MODE) {
        if (gEditModeLeft && gCurrentFormPageNode != nullptr && CheckRefreshCountdowns(*gCurrentFormPageNode)) {
            UpdateNodeTree(gCurrentFormPageNode);
        }
    } else if (IsOneOf(node, {CONTENT_MONITOR, CONTENT_SIMPLE_MODE, CONTENT_DIALOG_FRAME})) {
        Notify(node, event);
    }
}

void FocusValueOfPrompt(const UI_NODE& prompt) {
    if (prompt.Parent == nullptr || prompt.Parent->ContentType != CONTENT_STATEMENT_ROW || !prompt.Parent->View) {
        return;
    }
    CView* target = CView::FindNextFocusable(prompt.Parent->View->GetFirstChild());
    CGuiApplication::GetInstance().SetFocus(target);
}

void OnUnusedKey(UI_NODE& node, WidgetEvent& event) {
    if (node.ContentType == CONTENT_PASSWORD_FIELD) {
        PasswordFieldInput(node, event);
        return;
    }
    // Keys pass every page on their way up; the root deals with them.
    if (node.Parent != nullptr) {
        return;
    }
    event.handled = true;
    const KEY_CODE_RECORD key = CGuiApplication::GetInstance().GetKeyRecord();
    // The screenshot key is a hot key over every frame and dialog.
    const bool screenshot = key.ScanCode == SCAN_F12;
    if (!screenshot && IsOneOf(node, {CONTENT_FAVORITES_FRAME, CONTENT_UPDATER_FRAME, CONTENT_PROFILE_FRAME})) {
        Notify(node, event);
    } else if (screenshot || !gModalDialogActive) {
        DispatchHotKey(key);
    }
}

} // namespace

void NodeEventDispatcher(void* ownerContext, WidgetEvent& event) {
    UI_NODE& node = NodeOf(ownerContext);
    switch (event.code) {
    case WIDGET_EVENT_ROW_FOCUS:
        if (IsOneOf(node, {CONTENT_STATEMENT_ROW, CONTENT_FAVORITE})) {
            Notify(node, event);
        }
        break;
    case WIDGET_EVENT_CLICK:
        if (node.Tag == UI_NODE_TAG_ITEM) {
            OnItemClick(node, event);
        } else if (node.Control != nullptr && node.ContentType != CONTENT_NONE) {
            ActivateStatement(node, event.value);
        }
        break;
    case WIDGET_EVENT_CANCEL:
        if (TakesCancel(node)) {
            event.handled = true;
            if (!IsEscapeKey() || !CloseFrontOverlay()) {
                OnCancel(node, event);
            }
        }
        break;
    case WIDGET_EVENT_TICK:
        OnTick(node, event);
        break;
    case WIDGET_EVENT_FOCUS_IN:
    case WIDGET_EVENT_FOCUS_OUT:
        if (node.ContentType == CONTENT_FOCUS_BUTTON) {
            Notify(node, event);
        }
        break;
    case WIDGET_EVENT_POINTER_ENTER:
    case WIDGET_EVENT_POINTER_LEAVE:
        if (IsOneOf(node, {CONTENT_TOOL_BUTTON, CONTENT_HOVER_SWITCH})) {
            Notify(node, event);
        }
        break;
    case WIDGET_EVENT_CHILD_FOCUSED:
        gCurrentFocusInfo = static_cast<const UI_NODE_INFO*>(event.value.As<void*>());
        break;
    case WIDGET_EVENT_EDITING:
        if (IsDateTimeContent(node.ContentType)) {
            Notify(node, event);
        }
        break;
    case WIDGET_EVENT_LABEL_CLICK:
        FocusValueOfPrompt(node);
        break;
    default:
        OnUnusedKey(node, event);
        break;
    }
}

namespace {

// A message box takes the focus, and may have replaced the page meanwhile.
void ShowPageAgainAt(void* ownerContext) {
    UI_NODE& field = NodeOf(ownerContext);
    if (field.View) {
        ShowPage(&RootOf(field), &field);
    }
}

} // namespace

void ShowInvalidInputMessage(void* ownerContext) {
    ShowMessageBoxIds(STRING_ERROR, STRING_INVALID_INPUT_RANGE, POST_MSGBOX_OK);
    ShowPageAgainAt(ownerContext);
}

void ShowTextTooShortMessage(void* ownerContext, size_t minimumLength) {
    const PoolString format = GetEngineString(STRING_TEXT_TOO_SHORT);
    ShowMessageBoxIdText(STRING_ERROR, FormatText(TextView(format), minimumLength), POST_MSGBOX_OK);
    ShowPageAgainAt(ownerContext);
}

void ShowLineLimitMessage() {
    ShowActionBox(STRING_LINE_LIMIT_TITLE, STRING_LINE_LIMIT, MSGBOX_ACTION_TEXT_LENGTH_NOTICE);
}

bool WantsPasswordOnEnter(void* ownerContext) {
    const UI_NODE& field = NodeOf(ownerContext);
    return field.ContentType == CONTENT_PPPOE_PASSWORD || field.Item.Handler;
}
