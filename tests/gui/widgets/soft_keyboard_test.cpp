// The board's on-screen keyboard in the toolkit's window, worked through the board's pointer device.
#include "board/console/key_code_input.h"
#include "board/keyboard/key_layouts.h"
#include "board/keyboard/on_screen_keyboard.h"
#include "board/pointer/pointer_device.h"
#include "frontend/run/pointer_binding.h"
#include "gui/keyboard/soft_keyboard.h"
#include "gui/widgets/edit_box.h"
#include "platform/protocol.h"
#include "platform/protocols/on_screen_keyboard.h"
#include "tests/host/console.h"
#include "tests/support/widget_fixture.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

void InstallInputDevices() {
    board::InstallKeyCodeInput();
    board::InstallPointerDevice();
    board::InstallOnScreenKeyboard();
}

// Puts a focused, empty text field on the page and feeds taps in at the board's pointer device.
// Key positions are the layout's areas plus the corner that the keyboard protocol reports, so they
// stay right when the window moves.
class SoftKeyboardTest : public WidgetTest {
protected:
    SoftKeyboardTest() : WidgetTest(InstallInputDevices) {
        AttachPointer({1024, 768});
        Refresh(field, StringLimits{0, 20}, DISPLAY_STYLE_STRING, TypedValue::FromText(u""));
        Focus(field);
    }

    // A report carries the position and the complete button state. The same call hovers, presses,
    // drags or releases, depending on the buttons here and in the report before.
    void MoveTablet(Point point, uint8_t buttons = 0) {
        board::ReportPointerInput({point.x, point.y, buttons});
        Settle();
        Settle();
    }

    void Tap(Point point) {
        MoveTablet(point, board::POINTER_BUTTON_LEFT);
        MoveTablet(point);
    }

    Point KeyboardCorner() const {
        // GetPosition hands out top before left, the reverse of Point's order.
        uint32_t top = 0;
        uint32_t left = 0;
        keyboard->GetPosition(keyboard, SOFT_KEYBOARD_SCREEN_PIXELS, &top, &left);
        return {static_cast<int32_t>(left), static_cast<int32_t>(top)};
    }

    // The label is the key's plain character, also while Shift is on, and has to occur in the
    // given layout.
    Rect AreaOfKey(char16_t label, const board::KeyLayout& layout = board::MakeFullLayout()) const {
        const board::KeyRect area =
            std::find_if(layout.keys.begin(), layout.keys.end(), [label](const board::Key& key) {
                return key.plain == label;
            })->area;
        return Rect::FromSize(KeyboardCorner().x + area.x, KeyboardCorner().y + area.y, area.width, area.height);
    }

    static Point Middle(const Rect& area) { return {area.left + area.Width() / 2, area.top + area.Height() / 2}; }

    void TapKeys(std::initializer_list<char16_t> labels, const board::KeyLayout& layout = board::MakeFullLayout()) {
        for (const char16_t label : labels) {
            Tap(Middle(AreaOfKey(label, layout)));
        }
    }

    static Rect Window() { return GetSoftKeyboardView()->GetScreenRect(); }

    static constexpr Point IN_FIELD = {50, 15};
    // These two are initialised after the base class, which is given InstallInputDevices, and
    // before the constructor's body, which uses the field.
    ON_SCREEN_KEYBOARD_PROTOCOL* keyboard = LocateProtocol<ON_SCREEN_KEYBOARD_PROTOCOL>();
    CEditBox& field = Add<CEditBox>(Page(), Bounds(0, 0, 300, 30) + Properties{{PROP_FOCUSABLE, 1}});
};

TEST_F(SoftKeyboardTest, OpensFromAFieldAndItsKeysReachNoWidgetButThatField) {
    CPushButton& behind = Add<CPushButton>(Page(), Bounds(0, 500, 1024, 268));
    Tap(IN_FIELD);
    ASSERT_TRUE(IsSoftKeyboardShown());
    // The picture measures 600 x 200. The window adds 2 pixels at the left, right and bottom and
    // 40 at the top.
    EXPECT_EQ(Window(), Rect::FromSize(KeyboardCorner().x - 2, KeyboardCorner().y - 40, 604, 242));
    EXPECT_TRUE(MatchesReference("soft_keyboard", Window()));

    // Shift holds for one key, giving H but then i; Backspace removes the x; Caps Lock changes a
    // but not 1.
    TapKeys(
        {board::SYMBOL_SHIFT, u'h', u'i', u' ', u'x', board::SYMBOL_BACKSPACE, board::SYMBOL_CAPS_LOCK, u'a', u'1'});
    EXPECT_EQ(field.GetEditText(), u"Hi A1");
    EXPECT_THAT(TakeReports(), IsEmpty());
    EXPECT_FALSE(HasFocus(behind));

    // Taken before Enter closes the keyboard, to look for remains of it in that place.
    const Rect window = Window();
    TapKeys({board::SYMBOL_ENTER});
    EXPECT_THAT(TakeReports(), ElementsAre(TypedValue::FromText(u"Hi A1")));
    EXPECT_TRUE(FindInk(window).IsEmpty());
}

TEST_F(SoftKeyboardTest, AKeyUnderThePointerIsRedrawnAlone) {
    Tap(IN_FIELD);
    // A copy, because FramePixels returns a reference to the frame itself.
    const std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> before = FramePixels();
    const Rect key = AreaOfKey(u'g');
    MoveTablet(Middle(key));

    // Grows to enclose every pixel of the window that differs.
    Rect changed;
    for (int32_t y = Window().top; y < Window().bottom; ++y) {
        for (int32_t x = Window().left; x < Window().right; ++x) {
            if (std::memcmp(&before[y * 1024 + x], &FramePixels()[y * 1024 + x], sizeof(before[0])) != 0) {
                changed = changed.Union(Rect::FromSize(x, y, 1, 1));
            }
        }
    }
    EXPECT_TRUE(key.Contains(changed)) << changed;
}

TEST_F(SoftKeyboardTest, DraggedOffTheScreenItComesBackAndStillTypes) {
    Tap(IN_FIELD);
    // Ten pixels down is within the 40-pixel strip above the keys.
    const Point title{Window().left + 10, Window().top + 10};
    MoveTablet(title, board::POINTER_BUTTON_LEFT);
    MoveTablet({title.x + 100, title.y + 60}, board::POINTER_BUTTON_LEFT); // over where the keys were
    // Held 10 pixels from its corner, the window would span x = 990 to 1594. It ends up at 1024 -
    // 604 = 420; vertically, 300 + 242 still fits into 768.
    MoveTablet({1000, 310}, board::POINTER_BUTTON_LEFT);
    MoveTablet({1000, 310});
    EXPECT_EQ(Window(), Rect::FromSize(420, 300, 604, 242));
    EXPECT_EQ(KeyboardCorner(), (Point{422, 340}));

    TapKeys({u'o', u'k'});
    EXPECT_EQ(field.GetEditText(), u"ok");
}

TEST_F(SoftKeyboardTest, NumbersGetThePadAndOnlyAKeyboardThatWasSwitchedOnOutlastsTheField) {
    Refresh(field, NumberRange{0, 999, 1}, DISPLAY_STYLE_INT32, TypedValue::From(int32_t{4}));
    Tap(IN_FIELD);
    // The digit is added to the 4 already in the field, which makes 42.
    TapKeys({u'2', board::SYMBOL_ENTER}, board::MakeNumericLayout());
    EXPECT_THAT(TakeValues<int64_t>(), ElementsAre(42));
    EXPECT_FALSE(IsSoftKeyboardShown());

    Tap(IN_FIELD);
    Type(u"1");
    EXPECT_FALSE(GetSoftKeyboardView()->Visible()) << "someone who has a real keyboard does not need it";

    // Switched on this way, the keyboard stays when the second tap lands outside the field, which
    // ends at x = 300.
    ASSERT_EQ(ToggleSoftKeyboard(), EFI_SUCCESS);
    Tap(IN_FIELD);
    Tap({600, 100});
    EXPECT_TRUE(IsSoftKeyboardShown() && GetSoftKeyboardView()->Visible());
}

// A keyboard that draws and reads beyond its own picture.
TEST_F(SoftKeyboardTest, TransfersAreClippedToTheKeyboard) {
    // Static, because a lambda that becomes a plain function pointer cannot capture.
    static EFI_GRAPHICS_OUTPUT_PROTOCOL* output;
    // The replacement only notes the output it is offered, while setOutputs keeps the real
    // function. The first ShowSoftKeyboard supplies the output, the real function then receives
    // it, and the keyboard is shown again.
    static const auto setOutputs =
        std::exchange(keyboard->SetGraphicsOutputs,
                      [](ON_SCREEN_KEYBOARD_PROTOCOL*, EFI_GRAPHICS_OUTPUT_PROTOCOL** outputs, size_t) EFIAPI {
                          output = outputs[0];
                          return EFI_SUCCESS;
                      });
    ASSERT_EQ(ShowSoftKeyboard(SoftKeyboardKind::Text), EFI_SUCCESS);
    setOutputs(keyboard, &output, 1);
    ASSERT_EQ(ShowSoftKeyboard(SoftKeyboardKind::Text), EFI_SUCCESS);

    std::vector<uint32_t> block(40 * 40, 0xFF00FF00);
    auto* pixels = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(block.data());
    const Point corner = KeyboardCorner();
    // From (590, 195) only 10 columns and 5 rows lie within the 600 x 200 picture, so 50 of the
    // 1600 pixels may arrive.
    output->Blt(output, pixels, EfiBltBufferToVideo, 0, 0, corner.x + 590, corner.y + 195, 40, 40, 0);
    Settle();
    EXPECT_EQ(CountPixels(DisplayRect(), 0xFF00FF00), 10U * 5);

    // Cleared so that the count below finds only what the read delivered.
    std::fill(block.begin(), block.end(), 0);
    output->Blt(output, pixels, EfiBltVideoToBltBuffer, corner.x + 590, corner.y + 195, 0, 0, 40, 40, 0);
    EXPECT_EQ(std::count(block.begin(), block.end(), 0xFF00FF00), 10 * 5);
}

} // namespace
} // namespace host
