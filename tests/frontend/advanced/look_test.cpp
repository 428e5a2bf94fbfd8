/*
 * Walks one run of setup through its pages, a drop-down list, dialogs and pop-ups, and saves a
 * picture of each stop. It expects nothing of the pictures itself. The steps share one running
 * setup, so what a step opens is closed, mostly with Esc, before the next page is asked for.
 */
#include "tests/host/variables.h"
#include "tests/support/setup_fixture.h"
namespace host {
TEST_F(SetupTest, Look) {
    StoreLoadOption(u"Boot0000", u"Debian");
    StoreLoadOption(u"Boot0001", u"USB stick");
    // The order is a list of 16-bit numbers, low byte first: these bytes read 0x0000, then 0x0001.
    StoreVariable(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, {0, 0, 1, 0});
    EnterSetup();
    SaveScreenshot("main");
    Open({"Tuning"});
    SaveScreenshot("tuning");
    Type("\r");
    SaveScreenshot("drop");
    PressKey(SCAN_DOWN);
    Type("\r");
    Open({"Advanced", "CPU Configuration"});
    SaveScreenshot("cpu");
    PressKey(SCAN_F10);
    SaveScreenshot("review");
    PressKey(SCAN_ESC);
    PressKey(SCAN_F1);
    SaveScreenshot("help");
    PressKey(SCAN_ESC);
    Open({"Boot"});
    SaveScreenshot("boot");
    Open({"Monitor"});
    MovePointer({950, 725});
    SaveScreenshot("monitor");
    Click(Point{100, 60});
    SaveScreenshot("date");
    PressKey(SCAN_ESC);
    Open({"Main", "Security", "Administrator Password"});
    Type("abc");
    SaveScreenshot("password");
    PressKey(SCAN_ESC);
    Click(Point{240, 56});
    SaveScreenshot("language");
    PressKey(SCAN_ESC);
    Open({"Tuning", "DRAM Timing Control"});
    MovePointer({600, 56});
    SaveScreenshot("dram");
}
} // namespace host
