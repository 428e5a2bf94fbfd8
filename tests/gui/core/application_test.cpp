// What a turn of the loops takes in from the firmware: keys, and other drivers' forms.
#include "board/console/key_code_input.h"
#include "core/text/key_map.h"
#include "forms/formsets/formsets.h"
#include "platform/protocol.h"
#include "tests/gui/core/late_forms_data.h"
#include "tests/host/console.h"
#include "tests/host/hii.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/setup_engine.h"

#include <gmock/gmock.h>

namespace host {
namespace {

// Takes the focus as soon as it is created and collects the character of each key that reaches it,
// so a test can compare what arrived, and in what order.
class KeyRecorder final : public CUIObject {
public:
    explicit KeyRecorder(CView& parent) : CUIObject(parent) {
        CGuiApplication::GetInstance().AddFocusView(GetView(), true);
        CGuiApplication::GetInstance().SetFocus(&GetView());
    }

    bool HandleKey(uint32_t) override {
        // The character comes from the application's record of the current key, not from the
        // argument, which is ignored.
        typed += CGuiApplication::GetInstance().GetKeyRecord().UnicodeChar;
        return true;
    }

    std::u16string typed;
};

// A key-code driver that hands out all that it has.
void InstallEagerKeyboard() {
    // Static, because the installed protocol is used long after this function returns. Each call
    // passes on the next queued keystroke with its status, a report of the shift key alone
    // included.
    static KEY_CODE_INPUT_PROTOCOL protocol{.ReadKey = [](KEY_CODE_INPUT_PROTOCOL*, KEY_CODE_RECORD* key) EFIAPI {
        auto* keyboard = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
        EFI_KEY_DATA data{};
        const EFI_STATUS status = keyboard->ReadKeyStrokeEx(keyboard, &data);
        *key = {data.Key.ScanCode, data.Key.UnicodeChar, data.KeyState.KeyShiftState, data.KeyState.KeyToggleState};
        return status;
    }};
    InstallProtocol(&gST->ConsoleInHandle, &protocol);
}

// The installer is a template parameter, so both fixtures type the same burst and differ only in
// the keyboard driver that GuiTest sets up.
template <void (*Install)()>
class Keyboard : public GuiTest {
protected:
    Keyboard() : GuiTest(Install) {}

    // A report of the shift key alone, and then three keys within one turn.
    std::u16string TypeInABurst() {
        const KeyRecorder& recorder = CreateObject<KeyRecorder>(Content());
        // This report has neither scan code nor character. If it reached the recorder, a null
        // character would stand in the string and the comparisons below would fail.
        QueueKey(
            {{}, {EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED, EFI_TOGGLE_STATE_VALID | EFI_KEY_STATE_EXPOSED}});
        for (const char16_t character : {u'a', u'b', u'c'}) {
            PressCharacter(character);
        }
        Settle();
        return recorder.typed;
    }
};

void InstallBoardKeyboard() {
    board::InstallKeyCodeInput();
}

using EagerKeyboard = Keyboard<InstallEagerKeyboard>;
using BoardKeyboard = Keyboard<InstallBoardKeyboard>;

// The driver gives up all its keys within the turn, so b and c are lost.
TEST_F(EagerKeyboard, OnlyTheFirstKeyOfATurnIsHandled) {
    EXPECT_EQ(TypeInABurst(), u"a");
}

// With the board's driver the same burst arrives whole and in order.
TEST_F(BoardKeyboard, FastTypingSurvivesASlowFrame) {
    EXPECT_EQ(TypeInABurst(), u"abc");
}

using Loops = GuiTest;

TEST_F(Loops, FormsPublishedDuringADialogWaitForTheMainLoop) {
    StartBoardAndDriver();
    EnterEngineSetup();
    Settle();

    // Written by a step that runs inside the modal loop, hence captured by reference.
    EFI_HII_HANDLE forms = nullptr;
    Later([&] { forms = PublishPackageList(late_forms::LATE_PACKAGE_LIST); });
    // The empty step keeps the dialog's loop going between publishing and quitting, so that the
    // loop has a chance to take the forms in too early.
    Later([] {});
    Later([] { App().QuitModal(); });
    App().RunModalLoop();
    EXPECT_EQ(FindFormsetByHandle(forms), nullptr);

    // A single turn of the main loop is enough to take in the forms that the dialog left waiting.
    App().RunMainTurn();
    EXPECT_NE(FindFormsetByHandle(forms), nullptr);
    EXPECT_EQ(ControlNamed("Hello").HiiHandle, forms);
}

} // namespace
} // namespace host
