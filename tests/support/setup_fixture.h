// The whole of setup over the reference board, used as a person would: by keys, by pointer and by what the screen says.
//
//     TEST_F(SetupTest, Example) {
//         EnterSetup();
//         Click("Advanced");
//         Click("CPU Configuration");
//         Choose("Virtualization", "Enabled");
//         PressKey(SCAN_F10);
//         EXPECT_TRUE(Shows("Virtualization [Disabled]->[Enabled]"));
//     }
//
// A test with several boots puts each into RunOneBoot (machine.h). ValueOf and its like (setup_engine.h) work here too.
#pragma once

#include "frontend/nodes/ui_node.h"
#include "tests/host/console.h"
#include "tests/host/machine.h"
#include "tests/support/screen_picture.h"
#include "tests/support/setup_engine.h"

#include <gtest/gtest.h>

namespace host {

class SetupTest : public testing::Test {
protected:
    // Connects the consoles and installs the board. Call it first where the test changes settings or adds devices or
    // forms, or needs other modes; the next two do so otherwise.
    void InstallBoard(std::vector<ScreenSize> modes = {{1024, 768}, {800, 600}, {640, 480}});
    // Starts the driver and gives it the machine. Nothing runs until time passes.
    void PowerOn();
    // Powers on, presses DEL and waits for the first screen.
    void EnterSetup();
    // Starts the driver and then, in place of the board's hand-over, a program of another vendor's that uses it.
    void RunProgram(std::function<void()> program);
    Machine& GetMachine() { return *m_machine; }

    // Until the queued input has been handled and its effects, page transitions included, are on the screen.
    void Settle();
    void RunFor(Duration duration);

    // All of these settle.
    void PressKey(uint16_t scanCode, uint32_t modifiers = 0);
    // "\r" is Enter, "\t" Tab and "\b" Backspace.
    void Type(std::string_view text);
    void MovePointer(Point position);
    void Click(Point position, uint8_t button = 1);
    void Click(const CView& view) { Click(CenterOf(view)); }
    void Click(const UI_NODE& node) { Click(*node.View); }
    void Click(std::string_view text);
    void DoubleClick(const CView& view);
    void Drag(Point from, Point to);
    // Upwards for positive steps.
    void TurnWheel(int steps);

    // The texts of the tree that is shown, without colour escapes and outer blanks; rows scrolled out of sight count.
    static std::vector<std::string> Texts();
    // Whether one of them contains this.
    static testing::AssertionResult Shows(std::string_view part);
    // The view of the front-most text that reads exactly so, or null.
    static CView* FindText(std::string_view text);
    // These end the test when there is no such thing.
    static UI_NODE& NodeWithKey(uint32_t key);
    static UI_NODE& RowOf(std::string_view prompt);
    // What the value of that row of the form page reads.
    static std::string ShownValue(std::string_view prompt);
    // The text of the focused widget, or the prompt of its row.
    static std::string FocusedText();
    static Point CenterOf(const CView& view);
    // Whether the pointer has the shape it takes over a control that answers it.
    static bool PointerShowsHand();
    // The text of a control, or "#" and its key when it shows none.
    static std::string ControlName(const UI_NODE& node);
    // The enabled controls of the shown tree that the keys can reach, in the order of the nodes: focusable, and shown
    // along with every view around them.
    static std::vector<std::string> EnabledControls();
    // Presses the key (the character when one is given) until the focus comes back to the control that had it, and
    // names each control reached on the way, that one last; gives up after as many presses as there are controls and
    // two more.
    std::vector<std::string> FocusRing(uint16_t scanCode, char16_t character = 0);

    // Moves the focus to a row of the form page with the arrow keys.
    void GoToRow(std::string_view prompt);
    // Clicks a tab, and then follows each link by the keyboard.
    void Open(std::initializer_list<std::string_view> path);
    // Opens the row's drop-down and picks the option, with the pointer.
    void Choose(std::string_view prompt, std::string_view option);

private:
    void ReportPointer(uint8_t buttons, int8_t wheel = 0);

    std::unique_ptr<Machine> m_machine;
    bool m_boardInstalled = false;
    Point m_pointer;
};

} // namespace host
