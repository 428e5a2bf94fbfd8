/*
 * Uses setup as a person would: sends keys and pointer reports to a simulated machine, lets its
 * time pass, and reads the outcome from the tree of nodes that is shown. The board is installed
 * first, then the driver started, and only then is the Machine created, which the input methods
 * need. These methods let setup settle before they return, so a lookup that follows sees the
 * effect. The lookups start from the global tree and the current form page, and therefore can be
 * static.
 */
#include "tests/support/setup_fixture.h"

#include "board/board.h"
#include "board/pointer/pointer_device.h"
#include "core/post/post_state.h"
#include "frontend/advanced/navigation.h"
#include "frontend/binding/page_lookup.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/screens.h"
#include "frontend/texts.h"
#include "gui/app/application.h"
#include "gui/app/compositor.h"
#include "gui/image/image_cache.h"
#include "gui/text/text_element.h"
#include "gui/widgets/refresh_gate.h"
#include "platform/protocols/picture_ids.h"
#include "tests/host/reports.h"

namespace host {
namespace {

// Several turns of the loop, and longer than a list takes to scroll.
constexpr Duration SETTLING_TIME = 150ms;
// The longest wait for a transition, which ends earlier when refreshing is allowed again.
constexpr Duration PAGE_TRANSITION_TIME = 450ms;
// Drag counts from 0 up to and including this number, which makes nine reports.
constexpr int DRAG_STEPS = 8;

// The view belongs to the shown tree and is only borrowed.
struct ShownText {
    std::string text;
    CView* view;
};

// Collects depth first, a view before its children, so texts further back in the list belong to
// views further in front. A hidden view, or one without height, takes everything inside it out of
// the list.
void CollectTexts(CView& view, std::vector<ShownText>& texts) {
    if (!view.Visible() || view.Height() == 0) {
        return;
    }
    if (auto* element = view.GetDelegate() != nullptr ? view.GetDelegate()->As<CTextElement>() : nullptr) {
        const std::u16string text = TrimBlanks(WithoutColorEscapes(std::u16string(element->GetText())));
        // A text of nothing but blanks and colour escapes counts as no text, which is why
        // ControlName falls back to the key for such a control.
        if (!text.empty()) {
            texts.push_back({ToUtf8(text), &view});
        }
    }
    for (CView& child : view.Children()) {
        CollectTexts(child, texts);
    }
}

// Gives an empty list for a null node and for a node without a view.
std::vector<ShownText> TextsOf(const UI_NODE* node) {
    std::vector<ShownText> texts;
    if (node != nullptr && node->View) {
        CollectTexts(*node->View, texts);
    }
    return texts;
}

std::string FirstTextOf(const UI_NODE& node) {
    const std::vector<ShownText> texts = TextsOf(&node);
    return texts.empty() ? "" : texts.front().text;
}

// Looks only at the direct children of the row, and gives null when none has that content.
const UI_NODE* PartOf(const UI_NODE& row, CONTENT_TYPE content) {
    for (const NodePtr& part : row.Children) {
        if (part->ContentType == content) {
            return part.get();
        }
    }
    return nullptr;
}

UI_NODE& ShownTree() {
    if (gShownTree == nullptr) {
        Fatal("setup shows nothing");
    }
    return const_cast<UI_NODE&>(*gShownTree);
}

} // namespace

void SetupTest::InstallBoard(std::vector<ScreenSize> modes) {
    // The exchange sets the flag and tells what it was before, so only the first call does
    // anything. A test that installs the board with its own modes keeps them when EnterSetup calls
    // this again.
    if (!std::exchange(m_boardInstalled, true)) {
        SetPollCost(10ms);
        ConnectKeyboard();
        ConnectTextOutput();
        ConnectGraphics(std::move(modes));
        board::InstallBoardServices();
    }
}

void SetupTest::PowerOn() {
    InstallBoard();
    if (EFI_ERROR(StartDriver())) {
        Fatal("the driver did not start");
    }
    m_machine = std::make_unique<Machine>(board::HandOverToSetupDriver);
}

void SetupTest::RunProgram(std::function<void()> program) {
    InstallBoard();
    if (EFI_ERROR(StartDriver())) {
        Fatal("the driver did not start");
    }
    m_machine = std::make_unique<Machine>(std::move(program));
}

void SetupTest::EnterSetup() {
    PowerOn();
    // The key is pressed only after POST has reached its flow. This wait is not checked by itself;
    // the one after the key press decides whether setup started.
    m_machine->RunUntil([] { return gPostState == POST_STATE_POST_FLOW; });
    host::PressKey(SCAN_DELETE);
    if (!m_machine->RunUntil([] { return gPostState == POST_STATE_SETUP_RUNNING; })) {
        Fatal("setup did not start:\n" + DebugLog());
    }
    Settle();
}

void SetupTest::RunFor(Duration duration) {
    m_machine->RunFor(duration);
}

// First the keys are consumed, then a fixed time passes in which a page transition can begin, and
// only then does it wait for the transition to end. Without the fixed time the refresh gate could
// still be open from before, and the wait would be over at once. After the last key this takes at
// most 150 + 450 + 30 = 630 ms.
void SetupTest::Settle() {
    m_machine->RunUntil([] { return QueuedKeyCount() == 0; });
    RunFor(SETTLING_TIME);
    m_machine->RunUntil([] { return gGuiRefreshAllowed; }, PAGE_TRANSITION_TIME);
    RunFor(30ms);
}

void SetupTest::PressKey(uint16_t scanCode, uint32_t modifiers) {
    // The qualifier selects the free function; without it the method would call itself.
    host::PressKey(scanCode, modifiers);
    Settle();
}

// Settles after each character, so that one that opens a page or a box has done so before the next
// arrives.
void SetupTest::Type(std::string_view text) {
    for (const char16_t character : ToUtf16(text)) {
        PressCharacter(character);
        Settle();
    }
}

// A report tells which buttons are down at that moment, not that one was clicked. The time after
// it lets setup handle this state before the next report replaces it.
void SetupTest::ReportPointer(uint8_t buttons, int8_t wheel) {
    board::ReportPointerInput({m_pointer.x, m_pointer.y, buttons, wheel});
    RunFor(50ms);
}

void SetupTest::MovePointer(Point position) {
    m_pointer = position;
    ReportPointer(0);
    Settle();
}

void SetupTest::Click(Point position, uint8_t button) {
    m_pointer = position;
    // Arrives without a button first, so that the control under the pointer sees it come before
    // the press.
    ReportPointer(0);
    ReportPointer(button);
    ReportPointer(0);
    Settle();
}

void SetupTest::Click(std::string_view text) {
    const CView* view = FindText(text);
    if (view == nullptr) {
        Fatal("nothing to click reads " + std::string(text) + "; shown: " + testing::PrintToString(Texts()));
    }
    Click(*view);
}

void SetupTest::DoubleClick(const CView& view) {
    m_pointer = CenterOf(view);
    ReportPointer(0);
    // There is no settling between the clicks: the presses are 100 ms apart, while Settle would
    // add at least 180 ms and could make them two single clicks.
    for (int click = 0; click < 2; ++click) {
        ReportPointer(board::POINTER_BUTTON_LEFT);
        ReportPointer(0);
    }
    Settle();
}

void SetupTest::Drag(Point from, Point to) {
    MovePointer(from);
    for (int step = 0; step <= DRAG_STEPS; ++step) {
        // Multiplies before dividing, so that the last step lands exactly on the target: from 100
        // to 180 the steps are 100, 110 and so on up to 180.
        m_pointer = {from.x + (to.x - from.x) * step / DRAG_STEPS, from.y + (to.y - from.y) * step / DRAG_STEPS};
        ReportPointer(board::POINTER_BUTTON_LEFT);
    }
    // Reports the target once more with no button down, which is the release.
    MovePointer(to);
}

void SetupTest::TurnWheel(int steps) {
    for (int step = 0; step < std::abs(steps); ++step) {
        // Each report carries one notch: -3 steps send three reports of -1.
        ReportPointer(0, steps > 0 ? 1 : -1);
        Settle();
    }
}

std::vector<std::string> SetupTest::Texts() {
    std::vector<std::string> texts;
    for (ShownText& shown : TextsOf(gShownTree)) {
        texts.push_back(std::move(shown.text));
    }
    return texts;
}

testing::AssertionResult SetupTest::Shows(std::string_view part) {
    const std::vector<std::string> texts = Texts();
    const bool found =
        std::any_of(texts.begin(), texts.end(), [&](const std::string& text) { return text.find(part) != text.npos; });
    return testing::AssertionResult(found) << "shown: " << testing::PrintToString(texts);
}

CView* SetupTest::FindText(std::string_view text) {
    const std::vector<ShownText> texts = TextsOf(gShownTree);
    // Searches from the back, where the front-most texts are, so a word in an open list is found
    // before the same word on the page below.
    const auto found = std::find_if(texts.rbegin(), texts.rend(), [&](const ShownText& it) { return it.text == text; });
    return found != texts.rend() ? found->view : nullptr;
}

UI_NODE& SetupTest::NodeWithKey(uint32_t key) {
    UI_NODE* node = FindNodeById(ShownTree(), key);
    if (node == nullptr) {
        Fatal("no node has the key " + std::to_string(key));
    }
    return *node;
}

UI_NODE& SetupTest::RowOf(std::string_view prompt) {
    UI_NODE* found = nullptr;
    ForEachNode(*gCurrentFormPageNode, [&](UI_NODE& node) {
        const bool matches = node.ContentType == CONTENT_PROMPT && ToUtf8(node.ValueText.AsText()) == prompt;
        // A hidden row is kept only until another match turns up. The result is the first row that
        // is not hidden or, if all are, the last of them.
        if (matches && (found == nullptr || found->State == WIDGET_STATE_HIDDEN)) {
            found = node.Parent;
        }
    });
    if (found == nullptr) {
        Fatal("no row is called " + std::string(prompt) + "; shown: " + testing::PrintToString(Texts()));
    }
    return *found;
}

// The result is empty both for a row without a value part and for a value that shows no text.
std::string SetupTest::ShownValue(std::string_view prompt) {
    const UI_NODE* value = PartOf(RowOf(prompt), CONTENT_VALUE);
    return value != nullptr ? FirstTextOf(*value) : "";
}

std::string SetupTest::FocusedText() {
    const CView* focused = CGuiApplication::GetInstance().NavigateFocus(FocusTarget::Focused);
    std::string text;
    ForEachNode(ShownTree(), [&](const UI_NODE& node) {
        if (focused != nullptr && node.View == focused) {
            // Where the value part of a row has the focus, the prompt beside it is given, so a row
            // has the same name here as in RowOf. Such a row must have a prompt part.
            text = FirstTextOf(node.ContentType == CONTENT_VALUE ? *PartOf(*node.Parent, CONTENT_PROMPT) : node);
        }
    });
    return text;
}

Point SetupTest::CenterOf(const CView& view) {
    return {view.GetScreenX() + view.Width() / 2, view.GetScreenY() + view.Height() / 2};
}

bool SetupTest::PointerShowsHand() {
    const SkBitmap* hand = CImageCache::GetInstance().GetByResource(GUI_IMAGE_SET_GUID, PICTURE_CURSOR_HAND);
    // Compares addresses, not pixels: the cursor view has to show the very bitmap that the cache
    // holds.
    return hand != nullptr && CScreenCompositor::GetInstance().GetCursorView()->GetImage() == hand;
}

std::string SetupTest::ControlName(const UI_NODE& node) {
    const std::string text = FirstTextOf(node);
    return text.empty() ? "#" + std::to_string(node.PropertyListId) : text;
}

std::vector<std::string> SetupTest::EnabledControls() {
    std::vector<std::string> names;
    ForEachNode(ShownTree(), [&](const UI_NODE& node) {
        const CView* view = node.View.Get();
        if (view == nullptr || !view->Focusable() || !view->Active()) {
            return;
        }
        // A view can be visible by its own flag inside a hidden one, so the whole chain of parents
        // is checked. The return leaves out this node only.
        for (const CView* around = view; around != nullptr; around = around->GetParent()) {
            if (!around->Visible()) {
                return;
            }
        }
        names.push_back(ControlName(node));
    });
    return names;
}

std::vector<std::string> SetupTest::FocusRing(uint16_t scanCode, char16_t character) {
    const auto focused = [] { return CGuiApplication::GetInstance().NavigateFocus(FocusTarget::Focused); };
    const CView* start = focused();
    std::vector<std::string> names;
    // The limit ends the loop when the focus never comes back to the start: with 5 enabled
    // controls there are at most 7 presses.
    for (size_t presses = EnabledControls().size() + 2; presses > 0; --presses) {
        if (character != 0) {
            PressCharacter(character);
        } else {
            host::PressKey(scanCode);
        }
        Settle();
        const CView* now = focused();
        ForEachNode(ShownTree(), [&](const UI_NODE& node) {
            if (now != nullptr && node.View == now) {
                names.push_back(ControlName(node));
            }
        });
        // Checked after the name was added, which is why the starting control comes last. If
        // nothing has the focus before and after the first press, the list stays empty.
        if (now == start) {
            break;
        }
    }
    return names;
}

void SetupTest::GoToRow(std::string_view prompt) {
    const CView& row = *RowOf(prompt).View;
    // Allows one press for each row of the list. The focus is checked before the count, so
    // arriving with the very last press still succeeds.
    for (size_t left = FindStatementListNode(*gCurrentFormPageNode)->Children.size(); FocusedText() != prompt; --left) {
        const CView* focused = CGuiApplication::GetInstance().NavigateFocus(FocusTarget::Focused);
        if (left == 0 || focused == nullptr) {
            Fatal("the focus does not reach " + std::string(prompt));
        }
        // Both positions are read again before each press, because the list may have scrolled in
        // between.
        PressKey(focused->GetScreenY() < row.GetScreenY() ? SCAN_DOWN : SCAN_UP);
    }
}

// The path needs at least the name of a tab. Advanced followed by CPU Configuration clicks the
// tab, moves the focus to that row and presses Enter.
void SetupTest::Open(std::initializer_list<std::string_view> path) {
    for (const NodePtr& tab : NodeWithKey(30742).Children) {
        if (FirstTextOf(*tab) == *path.begin()) {
            Click(*tab);
        }
    }
    // The links are named from the top-level page, so any page below it is left first.
    while (!IsTopLevelPage(*gCurrentFormPageNode->Page)) {
        PressKey(SCAN_ESC);
    }
    for (const std::string_view link : std::span(path).subspan(1)) {
        GoToRow(link);
        Type("\r");
    }
}

void SetupTest::Choose(std::string_view prompt, std::string_view option) {
    GoToRow(prompt);
    Click(*PartOf(RowOf(prompt), CONTENT_VALUE));
    // The option is looked up by its exact text once the click on the value has settled, and the
    // front-most match is taken.
    Click(option);
}

} // namespace host
