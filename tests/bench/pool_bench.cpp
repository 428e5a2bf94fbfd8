// How much memory the driver takes from the firmware while a person goes through every screen at 1024 x 768. In the
// image the C library's heap lies in the pool, so the figures count the pool and the heap together, from just before
// the driver starts; what the test firmware allocates on the driver's behalf, such as its frame buffer, is counted too.

#include "core/setup_data/setup_data.h"
#include "forms/formsets/setup_tables.h"
#include "frontend/advanced/navigation.h"
#include "tests/host/memory.h"
#include "tests/host/storage.h"
#include "tests/support/figures.h"
#include "tests/support/setup_fixture.h"

namespace host {
namespace {

constexpr double MEBIBYTE = 1 << 20;
constexpr double POOL_BUDGET_MIB = 128;

class PoolBench : public SetupTest {
protected:
    // Opens what the key brings up, and closes it again.
    void Visit(uint16_t key) {
        PressKey(key);
        PressKey(SCAN_ESC);
    }

    void VisitEveryFormPage() {
        std::vector<uint16_t> pages;
        for (const SETUP_PAGE_RECORD* page : gPageTable) {
            if (page->PageId != TOP_PAGE_ID && IsPageInUse(*page))
                pages.push_back(page->PageId);
        }
        for (const uint16_t pageId : pages) {
            OpenFormPage(pageId);
            Settle();
        }
    }
};

TEST_F(PoolBench, EveryScreen) {
    InstallBoard({{1024, 768}});
    FileSystem::AddUsbStick();
    const size_t before = HeapBytesInUse();
    ResetHeapPeak();

    // The POST screen, the advanced mode with its offer to leave and a drop-down, then every page.
    EnterSetup();
    Visit(SCAN_ESC);
    Open({"Tuning"});
    Choose("Spread Spectrum", "Disabled");
    VisitEveryFormPage();
    // The dialogs of the advanced mode: help, the two loads, the review of the change, the history and a password.
    for (const uint16_t key : {SCAN_F1, SCAN_F2, SCAN_F5})
        Visit(key);
    PressKey(SCAN_F10);
    ASSERT_TRUE(Shows("Spread Spectrum [Auto]->[Disabled]"));
    PressKey(SCAN_ESC);
    Click("Last Modified");
    PressKey(SCAN_ESC);
    Open({"Main", "Security", "Administrator Password"});
    PressKey(SCAN_ESC);
    // The board's tools: favourites, fan control with a fan's curve, a screenshot onto the stick, a profile saved
    // there, and the memory and storage readouts among the pages above.
    Visit(SCAN_F3);
    PressKey(SCAN_F6);
    Click("CHA1 FAN");
    Click("Exit (ESC)");
    PressKey(SCAN_F12);
    Type("\r");
    PressKey(SCAN_ESC);
    Open({"Tool", "Settings Profile"});
    Click("Load or Save a Profile on a USB Drive");
    PressKey(SCAN_F2);
    Type("tour");
    Click("Ok");
    ASSERT_TRUE(Shows("BIOS settings saved:"));
    Click("Ok");
    PressKey(SCAN_ESC);
    Click("Yes");
    // The simple mode and its boot menu, then every page once more.
    PressKey(SCAN_F7);
    Visit(SCAN_F8);
    Visit(SCAN_F5);
    PressKey(SCAN_F7);
    VisitEveryFormPage();

    ReportFigure("pool after a tour of every screen at 1024 x 768", (HeapBytesInUse() - before) / MEBIBYTE,
                 POOL_BUDGET_MIB, "MiB");
    ReportFigure("pool at its peak during that tour", (HeapPeakBytes() - before) / MEBIBYTE, POOL_BUDGET_MIB, "MiB");
}

} // namespace
} // namespace host
