#include "netupdate/internet/network_dialog.h"

#include "core/strings/hii_strings.h"
#include "core/text/key_map.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/nodes/screens.h"
#include "frontend/texts.h"
#include "frontend/theme.h"
#include "gui/app/application.h"
#include "netupdate/internet/internet_update.h"
#include "platform/debug.h"
#include "resources/strings/internet_update.h"
#include "resources/strings/updater.h"

UI_NODE* gInternetUpdateTree = nullptr;
NetworkSettingsInput gNetworkSettingsInput;

namespace {

using namespace network_dialog;

constexpr uint32_t FIRST_NODE_ID = 700466;
constexpr uint32_t FIRST_LIST_ID = 702514;
// Two list ids between the last octet field and the fixed address page's Back button name no node.
constexpr uint32_t FIRST_LIST_ID_AFTER_GAP = 702575;
constexpr uint32_t LIST_ID_GAP = 2;

// A node's id follows from its place in the dialog, and its place from its list id.
constexpr NodeName Named(uint32_t listId) {
    const uint32_t index = listId - FIRST_LIST_ID - (listId >= FIRST_LIST_ID_AFTER_GAP ? LIST_ID_GAP : 0);
    return {FIRST_NODE_ID + index, listId};
}

constexpr NodeName FRAME = Named(702514);
constexpr NodeName TYPE_PAGE = Named(CONNECTION_TYPE_PAGE);
constexpr NodeName TYPE_BUTTONS = Named(702521);
constexpr NodeName NEXT = Named(702525);
constexpr NodeName PPPOE = Named(PPPOE_PAGE);
constexpr NodeName FIXED = Named(FIXED_ADDRESS_PAGE);
constexpr NodeName DOWNLOAD = Named(DOWNLOAD_PAGE);
constexpr NodeName FILE_NAME = Named(702581);
constexpr NodeName STATUS = Named(STATUS_PAGE);
constexpr NodeName STATUS_TITLE = Named(702587);
constexpr NodeName STATUS_TEXT = Named(702588);

struct SubPage {
    uint32_t listId;
    std::string_view logName;
};

constexpr SubPage SUB_PAGES[] = {{CONNECTION_TYPE_PAGE, "connection type"},
                                 {PPPOE_PAGE, "PPPoE account"},
                                 {FIXED_ADDRESS_PAGE, "fixed address"},
                                 {DOWNLOAD_PAGE, "download"},
                                 {STATUS_PAGE, "status"}};

// The first address row's label; each row has a label, then four fields with a dot between each two.
constexpr uint32_t FIRST_ADDRESS_LABEL = 702541;
constexpr uint32_t ADDRESS_ROW_IDS = 8;
constexpr size_t OCTETS_PER_ADDRESS = 4;

constexpr int16_t LEFT = 200;
constexpr int16_t CONTENT_WIDTH = 624;
constexpr int16_t BAND_HEIGHT = 350;
constexpr int16_t BUTTON_TOP = 290;
constexpr int16_t FIRST_BUTTON_LEFT = 544;
constexpr int16_t SECOND_BUTTON_LEFT = 694;
constexpr int16_t FIELD_LEFT = 420;
constexpr int16_t OCTET_WIDTH = 56;
constexpr int16_t DOT_WIDTH = 16;
constexpr int16_t ROW_HEIGHT = 30;
constexpr int16_t FIRST_ROW_TOP = 112;
constexpr int16_t ROW_PITCH = 40;

constexpr theme::Style SUB_PAGE = {Box(0, theme::DIALOG_BAND_TOP, DESIGN_SCREEN_WIDTH, BAND_HEIGHT)};
constexpr theme::Style TITLE = {theme::DIALOG_TITLE, At(LEFT, 16), {PROP_WIDTH, CONTENT_WIDTH}, {PROP_FONT_SIZE, 25}};
constexpr theme::Style PROMPT = {theme::DIALOG_TEXT, At(LEFT, 58), {PROP_WIDTH, CONTENT_WIDTH}};
constexpr theme::Style SEPARATOR = {theme::DIALOG_SEPARATOR, At(LEFT, 86), Size(CONTENT_WIDTH, 10)};
constexpr theme::Style CAPTION = {theme::LABEL, Size(FIELD_LEFT - LEFT, ROW_HEIGHT), {PROP_FONT_SIZE, 15}};
constexpr theme::Style TEXT_FIELD = {theme::FIELD_FRAME, Size(320, ROW_HEIGHT), {PROP_FONT_SIZE, 15}};
constexpr theme::Style OCTET_FIELD = {theme::FIELD_FRAME,   Size(OCTET_WIDTH, ROW_HEIGHT),
                                      {PROP_FONT_SIZE, 15}, {PROP_TEXT_ALIGN, ALIGN_CENTER},
                                      {PROP_TEXT_X, 0},     {PROP_EDIT_COMMIT_ON_CHANGE, true}};
constexpr theme::Style DOT = {
    theme::LABEL, Size(DOT_WIDTH, ROW_HEIGHT), {PROP_FONT_SIZE, 15}, {PROP_TEXT_ALIGN, ALIGN_CENTER}};
constexpr theme::Style BUTTON_ROW = {Box(LEFT, 116, CONTENT_WIDTH, 35)};
constexpr theme::Style FIRST_BUTTON = {theme::BUTTON, At(FIRST_BUTTON_LEFT, BUTTON_TOP)};
constexpr theme::Style SECOND_BUTTON = {theme::BUTTON, At(SECOND_BUTTON_LEFT, BUTTON_TOP)};
constexpr theme::Style NOTE_MARK = {Box(LEFT - 24, 20, 6, 132), {PROP_BACK_COLOR, theme::ACCENT}};
constexpr theme::Style OFFERED_FILE = {
    theme::LABEL, Box(LEFT, 116, CONTENT_WIDTH, ROW_HEIGHT), {PROP_FONT_SIZE, 18}, {PROP_TEXT_COLOR, theme::ACCENT}};

constexpr int16_t RowTop(size_t row) {
    return static_cast<int16_t>(FIRST_ROW_TOP + row * ROW_PITCH);
}

// The dialog's frame and its sub-pages. The rows of the fixed address page are added by AddAddressRows.
constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = FRAME, .Widget = WIDGET_TYPE_POPUP_PAGE, .Content = CONTENT_DIALOG_FRAME, .Style = {theme::DIALOG_PAGE}},
    {.Name = Named(702515), .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::DIALOG_DIM}},
    {.Name = Named(702516),
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {theme::DIALOG_BAND, theme::Band(BAND_HEIGHT)}},

    {.Name = TYPE_PAGE, .Parent = FRAME, .Style = {SUB_PAGE}},
    {.Name = Named(702518),
     .Parent = TYPE_PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_NET_NETWORK_TITLE,
     .Style = {TITLE}},
    {.Name = Named(702519),
     .Parent = TYPE_PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_NET_CONNECTION_TYPE_PROMPT,
     .Style = {PROMPT}},
    {.Name = Named(702520), .Parent = TYPE_PAGE, .Widget = WIDGET_TYPE_SEPARATOR, .Style = {SEPARATOR}},
    {.Name = TYPE_BUTTONS, .Parent = TYPE_PAGE, .Style = {BUTTON_ROW}},
    {.Name = Named(DHCP_BUTTON),
     .Parent = TYPE_BUTTONS,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_NET_DHCP,
     .Handler = OnDhcpButton,
     .Style = {theme::CHOICE_BUTTON}},
    {.Name = Named(702523),
     .Parent = TYPE_BUTTONS,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_NET_PPPOE,
     .Handler = OnPppoeButton,
     .Style = {theme::CHOICE_BUTTON, At(150, 0)}},
    {.Name = Named(702524),
     .Parent = TYPE_BUTTONS,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_NET_FIXED_IP,
     .Handler = OnFixedIpButton,
     .Style = {theme::CHOICE_BUTTON, At(300, 0)}},
    {.Name = NEXT,
     .Parent = TYPE_PAGE,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_UPDATE_METHOD_NEXT,
     .Handler = OnConnectionTypeNext,
     .Style = {FIRST_BUTTON}},
    {.Name = Named(702526),
     .Parent = TYPE_PAGE,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_NET_CANCEL,
     .Handler = CloseNetworkDialog,
     .Style = {SECOND_BUTTON}},

    {.Name = PPPOE, .Parent = FRAME, .Style = {SUB_PAGE}},
    {.Name = Named(702528),
     .Parent = PPPOE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_NET_PPPOE_TITLE,
     .Style = {TITLE}},
    {.Name = Named(702529),
     .Parent = PPPOE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_NET_PPPOE_PROMPT,
     .Style = {PROMPT}},
    {.Name = Named(702530), .Parent = PPPOE, .Widget = WIDGET_TYPE_SEPARATOR, .Style = {SEPARATOR}},
    {.Name = Named(702531),
     .Parent = PPPOE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_NET_ACCOUNT,
     .Style = {CAPTION, At(LEFT, RowTop(0))}},
    {.Name = Named(ACCOUNT_FIELD),
     .Parent = PPPOE,
     .Widget = WIDGET_TYPE_EDIT_BOX,
     .Content = CONTENT_PPPOE_ACCOUNT,
     .Display = DISPLAY_STYLE_STRING,
     .Data = DATA_STYLE_STRING,
     .Style = {TEXT_FIELD, At(FIELD_LEFT, RowTop(0))}},
    {.Name = Named(702533),
     .Parent = PPPOE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_NET_PASSWORD,
     .Style = {CAPTION, At(LEFT, RowTop(1))}},
    {.Name = Named(PASSWORD_FIELD),
     .Parent = PPPOE,
     .Widget = WIDGET_TYPE_EDIT_BOX,
     .Content = CONTENT_PPPOE_PASSWORD,
     .Display = DISPLAY_STYLE_PASSWORD,
     .Data = DATA_STYLE_STRING,
     .Style = {TEXT_FIELD, At(FIELD_LEFT, RowTop(1))}},
    {.Name = Named(702535),
     .Parent = PPPOE,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_NET_BACK,
     .Handler = OnConnectionBack,
     .Style = {FIRST_BUTTON}},
    {.Name = Named(702536),
     .Parent = PPPOE,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_NET_OK,
     .Handler = OnConnectionOk,
     .Style = {SECOND_BUTTON}},

    {.Name = FIXED, .Parent = FRAME, .Style = {SUB_PAGE}},
    {.Name = Named(702538),
     .Parent = FIXED,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_NET_FIXED_IP_TITLE,
     .Style = {TITLE}},
    {.Name = Named(702539),
     .Parent = FIXED,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_NET_FIXED_IP_PROMPT,
     .Style = {PROMPT}},
    {.Name = Named(702540), .Parent = FIXED, .Widget = WIDGET_TYPE_SEPARATOR, .Style = {SEPARATOR}},
    {.Name = Named(702575),
     .Parent = FIXED,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_NET_BACK,
     .Handler = OnConnectionBack,
     .Style = {FIRST_BUTTON}},
    {.Name = Named(702576),
     .Parent = FIXED,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_NET_OK,
     .Handler = OnConnectionOk,
     .Style = {SECOND_BUTTON}},

    {.Name = DOWNLOAD, .Parent = FRAME, .Style = {SUB_PAGE}},
    {.Name = Named(702578), .Parent = DOWNLOAD, .Widget = WIDGET_TYPE_IMAGE, .Style = {NOTE_MARK}},
    {.Name = Named(702579),
     .Parent = DOWNLOAD,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_NET_NOTE,
     .Style = {TITLE}},
    {.Name = Named(702580),
     .Parent = DOWNLOAD,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_NET_LATEST_FILE,
     .Style = {PROMPT, At(LEFT, 86)}},
    {.Name = FILE_NAME,
     .Parent = DOWNLOAD,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_NET_LATEST_FILE_NAME,
     .Style = {OFFERED_FILE}},
    {.Name = Named(702582),
     .Parent = DOWNLOAD,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_NET_DOWNLOAD_QUESTION,
     .Style = {PROMPT, At(LEFT, 160)}},
    {.Name = Named(DOWNLOADING_LINE),
     .Parent = DOWNLOAD,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_NET_DOWNLOADING,
     .Style = {PROMPT, At(LEFT, 230), {PROP_TEXT_COLOR, theme::ACCENT}}},
    {.Name = Named(DOWNLOAD_BUTTON),
     .Parent = DOWNLOAD,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_NET_DOWNLOAD_OK,
     .Handler = DownloadAndFlash,
     .Style = {FIRST_BUTTON}},
    {.Name = Named(702585),
     .Parent = DOWNLOAD,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_NET_CANCEL,
     .Handler = CloseNetworkDialog,
     .Style = {SECOND_BUTTON}},

    {.Name = STATUS, .Parent = FRAME, .Style = {SUB_PAGE}},
    {.Name = STATUS_TITLE,
     .Parent = STATUS,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_NET_STATUS_TITLE,
     .Style = {TITLE}},
    {.Name = STATUS_TEXT,
     .Parent = STATUS,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_NET_STATUS_TEXT,
     .Style = {PROMPT, At(LEFT, 70)}},
    {.Name = Named(STATUS_BUTTON),
     .Parent = STATUS,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_NET_OK,
     .Handler = OnUpdateStatusOk,
     .Style = {SECOND_BUTTON}},
};

constexpr EFI_STRING_ID ADDRESS_CAPTIONS[] = {STRING_NET_IP_ADDRESS, STRING_NET_SUBNET_MASK, STRING_NET_DEFAULT_GATEWAY,
                                              STRING_NET_PRIMARY_DNS};
constexpr CONTENT_TYPE ADDRESS_CONTENTS[] = {CONTENT_IP_ADDRESS, CONTENT_SUBNET_MASK, CONTENT_GATEWAY,
                                             CONTENT_NAME_SERVER};

// In front of the page's buttons, so that the focus runs from the fields to them.
void AddAddressRows(UI_NODE& page) {
    const size_t buttons = page.Children.size() - 2;
    std::vector<NodePtr> tail;
    for (size_t i = buttons; i < page.Children.size(); ++i)
        tail.push_back(std::move(page.Children[i]));
    page.Children.resize(buttons);

    for (size_t row = 0; row < std::size(ADDRESS_CAPTIONS); ++row) {
        const uint32_t labelId = FIRST_ADDRESS_LABEL + static_cast<uint32_t>(row * ADDRESS_ROW_IDS);
        const int16_t top = RowTop(row);
        AppendLayoutNode(page, {.Name = Named(labelId),
                                .Widget = WIDGET_TYPE_TEXT_LABEL,
                                .Text = ADDRESS_CAPTIONS[row],
                                .Style = {CAPTION, At(LEFT, top)}});
        for (size_t octet = 0; octet < OCTETS_PER_ADDRESS; ++octet) {
            const auto fieldId = static_cast<uint32_t>(labelId + 1 + 2 * octet);
            const auto left = static_cast<int16_t>(FIELD_LEFT + octet * (OCTET_WIDTH + DOT_WIDTH));
            UI_NODE& field =
                AppendLayoutNode(page, {.Name = Named(fieldId),
                                        .Widget = WIDGET_TYPE_EDIT_BOX,
                                        .Content = OctetContent(ADDRESS_CONTENTS[row], static_cast<uint32_t>(octet)),
                                        .Display = DISPLAY_STYLE_INT16,
                                        .Data = DATA_STYLE_INT16,
                                        .Style = {OCTET_FIELD, At(left, top)}});
            field.Item.As<ITEM_OCTET>().Value = &gNetworkSettingsInput.octets[row * OCTETS_PER_ADDRESS + octet];
            if (octet + 1 < OCTETS_PER_ADDRESS)
                AppendLayoutNode(page, {.Name = Named(fieldId + 1),
                                        .Widget = WIDGET_TYPE_TEXT_LABEL,
                                        .Text = STRING_NET_OCTET_DOT,
                                        .Style = {DOT, At(static_cast<int16_t>(left + OCTET_WIDTH), top)}});
        }
    }
    for (NodePtr& node : tail)
        AppendChildNode(page, std::move(node));
}

CView* ViewOf(uint32_t listId) {
    UI_NODE* node = gInternetUpdateTree != nullptr ? FindNodeById(*gInternetUpdateTree, listId) : nullptr;
    return node != nullptr ? node->View.Get() : nullptr;
}

void Refresh(NodeName name) {
    if (gInternetUpdateTree == nullptr)
        return;
    UI_NODE& node = NodeNamed(*gInternetUpdateTree, name);
    node.Raise(NODE_DIRTY_REBUILD);
    if (node.View)
        UpdateNodeTree(gInternetUpdateTree);
}

void SetLine(EFI_STRING_ID line, std::u16string_view text, NodeName node) {
    HiiSetStringPrint(gEngineHiiHandle, line, u"%s", text);
    Refresh(node);
}

} // namespace

void OpenNetworkDialog() {
    DebugPrint("Setup: dialog %s\n", EngineText(STRING_NET_NETWORK_TITLE));
    UI_NODE& tree = InstallNodeTree(gInternetUpdateTree, BuildLayoutTree(LAYOUT));
    AddAddressRows(NodeNamed(tree, FIXED));
    NodeNamed(tree, Named(ACCOUNT_FIELD)).Item.As<ITEM_TEXT>().Buffer = gNetworkSettingsInput.account;
    NodeNamed(tree, Named(PASSWORD_FIELD)).Item.As<ITEM_TEXT>().Buffer = gNetworkSettingsInput.password;
    ForEachNode(tree, [](UI_NODE& node) {
        node.HasCallback = node.WidgetType == WIDGET_TYPE_PUSH_BUTTON || node.WidgetType == WIDGET_TYPE_EDIT_BOX ||
                           node.ContentType == CONTENT_DIALOG_FRAME;
    });

    ShowPage(&tree, &NodeNamed(tree, Named(DHCP_BUTTON)));
    ShowUpdateSubPage(CONNECTION_TYPE_PAGE, DHCP_BUTTON);
    ShowConnectionChoice(ConnectionType::None);
}

void ShowConnectionChoice(ConnectionType chosen) {
    if (gInternetUpdateTree == nullptr)
        return;
    UI_NODE& tree = *gInternetUpdateTree;
    // In the order of the connection types after None.
    UI_NODE* const types[] = {&NodeNamed(tree, Named(DHCP_BUTTON)), &NodeNamed(tree, Named(702523)),
                              &NodeNamed(tree, Named(702524))};
    const auto index = static_cast<size_t>(chosen) - 1;
    ShowChoice(types, chosen == ConnectionType::None ? std::size(types) : index, NodeNamed(tree, NEXT));
}

void ShowUpdateSubPage(uint32_t listId, uint32_t focusListId) {
    if (!IsShown(gInternetUpdateTree))
        ShowPage(gInternetUpdateTree);
    if (CView* page = ViewOf(listId)) {
        page->SetVisible(true);
        page->BringToFront();
    }
    if (CView* focus = ViewOf(focusListId))
        CGuiApplication::GetInstance().SetFocus(focus);
    // Every other sub-page goes, for the tree may have been shown afresh with all of them.
    for (const SubPage& subPage : SUB_PAGES) {
        if (subPage.listId == listId)
            DebugPrint("Internet update: %a page\n", subPage.logName);
        else
            HideUpdateSubPage(subPage.listId);
    }
}

void HideUpdateSubPage(uint32_t listId) {
    if (CView* page = ViewOf(listId)) {
        page->SetVisible(false);
        page->SendToBack();
    }
}

void SetUpdateLineVisible(uint32_t listId, bool visible) {
    if (CView* line = ViewOf(listId))
        line->SetVisible(visible);
}

void CommitSubPageFields(uint32_t listId) {
    UI_NODE* page = gInternetUpdateTree != nullptr ? FindNodeById(*gInternetUpdateTree, listId) : nullptr;
    if (page == nullptr)
        return;
    std::vector<uint32_t> fields;
    for (const NodePtr& child : page->Children) {
        if (child->WidgetType == WIDGET_TYPE_EDIT_BOX)
            fields.push_back(child->PropertyListId);
    }
    // Each field is looked up afresh, for a refused number shows its message and then the page again.
    for (const uint32_t field : fields) {
        const UI_NODE* node = FindNodeById(*gInternetUpdateTree, field);
        if (CWidget* widget = node != nullptr ? node->Widget() : nullptr)
            widget->HandleKey(ACTION_SELECT);
    }
}

void SetUpdateStatus(EFI_STRING_ID title, EFI_STRING_ID text) {
    DebugPrint("Internet update: %s %s\n", EngineText(title), EngineText(text));
    SetLine(STRING_NET_STATUS_TITLE, EngineText(title), STATUS_TITLE);
    SetLine(STRING_NET_STATUS_TEXT, EngineText(text), STATUS_TEXT);
}

void SetOfferedFileName(std::u16string_view name) {
    SetLine(STRING_NET_LATEST_FILE_NAME, name, FILE_NAME);
}

void CloseNetworkDialog() {
    ForgetNetworkSettingsInput();
    ShowPage(gCurrentPageTree);
}

void ForgetNetworkSettingsInput() {
    WipeMemory(gNetworkSettingsInput.password.data(), sizeof(gNetworkSettingsInput.password));
}
