// What a turn of the GUI loop costs, in plain copies of a whole frame.

#include "gui/app/compositor.h"
#include "tests/gui/core/scene.h"
#include "tests/support/gui_fixture.h"

#include <chrono>

namespace host {
namespace {

template <typename Work>
double MicrosecondsPerRun(Work work) {
    constexpr int RUNS = 500;
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < RUNS; ++run) {
        work(run);
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / RUNS;
}

class CompositorBench : public GuiTest {
protected:
    template <typename Work>
    void Measure(const char* name, Work work) {
        TakeBlits();
        work(-1);
        int64_t copiedPixels = 0;
        for (const Rect& rect : TakeBlits()) {
            copiedPixels += rect.Width() * rect.Height();
        }
        const double time = MicrosecondsPerRun(work);
        std::printf("%-24s %9.1f us %8.3f frame copies %8ld pixels copied\n", name, time, time / frameCopyTime,
                    copiedPixels);
    }

    double frameCopyTime = 0;
};

TEST_F(CompositorBench, Turns) {
    // Setup keeps its other pages alive behind the one that it shows.
    for (int page = 0; page < 10; ++page) {
        BuildScene(Content());
    }
    MovePointer(100, 150);

    const std::span<const uint32_t> screen = CScreenCompositor::GetInstance().GetScreenPixels();
    std::vector<uint32_t> copy(screen.size());
    frameCopyTime = MicrosecondsPerRun([&](int) {
        std::copy(screen.begin(), screen.end(), copy.begin());
        asm volatile("" : : "r"(copy.data()) : "memory");
    });

    Measure("idle turn", [](int) { App().RunMainTurn(); });
    Measure("pointer move", [&](int run) { MovePointer(150 + run % 2 * 20, 160 + run % 2 * 20); });
    Measure("one text changes", [&](int run) {
        Content().GetLastChild()->GetLastChild()->SetForeColor(run % 2 ? 0xFFFF0000 : 0xFF00FF00);
        Settle();
    });
    Measure("whole screen composed", [&](int) {
        Content().InvalidateRect();
        Settle();
    });
}

} // namespace
} // namespace host
