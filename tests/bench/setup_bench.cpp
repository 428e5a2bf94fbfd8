// What the advanced mode costs a person who moves through it, in plain copies of a whole frame.

#include "core/variables/value_cache.h"
#include "frontend/advanced/navigation.h"
#include "platform/protocols/setup_variable.h"
#include "tests/bench/bench_forms.h"
#include "tests/bench/bench_forms_data.h"
#include "tests/support/figures.h"
#include "tests/support/forms_driver.h"
#include "tests/support/setup_fixture.h"

#include <chrono>
#include <cstddef>

namespace host {
namespace {

constexpr int RUNS = 40;
constexpr int PAGE_RUNS = 10;

class SetupBench : public SetupTest {
protected:
    SetupBench() {
        InstallBoard();
        m_driver = std::make_unique<FormsDriver>(bench_forms::BENCH_PACKAGE_LIST);
        EnterSetup();
    }

    // The time of `work` alone, while `between` puts things back for the next run.
    template <typename Work, typename Between>
    static double MicrosecondsOf(int runs, Work work, Between between) {
        std::chrono::duration<double, std::micro> total{};
        for (int run = 0; run < runs; ++run) {
            const auto start = std::chrono::steady_clock::now();
            work(run);
            total += std::chrono::steady_clock::now() - start;
            between(run);
        }
        return total.count() / runs;
    }

    double OpeningMicroseconds(std::string_view title) {
        const uint16_t target = PageTitled(title).PageId;
        const uint16_t top = PageTitled("Benchmark Device").PageId;
        return MicrosecondsOf(
            PAGE_RUNS,
            [&](int) {
                OpenFormPage(target);
                Settle();
            },
            [&](int) {
                OpenFormPage(top);
                Settle();
            });
    }

    std::unique_ptr<FormsDriver> m_driver;
};

TEST_F(SetupBench, AdvancedMode) {
    const double frame = FrameCopyMicroseconds();
    Open({"Tuning"});
    ReportFigure("Focus moves one row",
                 MicrosecondsPerRun(RUNS, [&](int run) { PressKey(run % 2 == 0 ? SCAN_DOWN : SCAN_UP); }) / frame, 10,
                 "frame copies");
    // Without the slide, the first frame of the new page is the whole of it.
    gCurrentValueCache[VariableNamed(u"Setup")].data()[offsetof(SETUP_VARIABLE, DisableAnimations)] = 1;
    ReportFigure("Another page up to its first frame",
                 MicrosecondsPerRun(RUNS, [&](int run) { PressKey(run % 2 == 0 ? SCAN_RIGHT : SCAN_LEFT); }) / frame,
                 50, "frame copies");
    ReportFigure("A form of 500 rows opens, against one of 50",
                 OpeningMicroseconds("Five Hundred Rows") / OpeningMicroseconds("Fifty Rows"), 12, "times");
}

} // namespace
} // namespace host
