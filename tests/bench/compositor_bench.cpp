// What a turn of the GUI loop costs, in plain copies of a whole frame.

#include "gui/app/compositor.h"
#include "tests/gui/core/scene.h"
#include "tests/support/figures.h"
#include "tests/support/gui_fixture.h"

namespace host {
namespace {

constexpr int RUNS = 500;
constexpr int CURSOR_PIXELS = 32 * 32;

class CompositorBench : public GuiTest {
protected:
    // Setup keeps its other pages alive behind the one that it shows.
    CompositorBench() {
        for (int page = 0; page < 10; ++page) {
            BuildScene(Content());
        }
        MovePointer(100, 150);
    }

    template <typename Work>
    static void Measure(const std::string& name, double frameCopies, int pixels, Work work) {
        ClearBlits();
        work(-1);
        int copiedPixels = 0;
        for (const Rect& rect : TakeBlits()) {
            copiedPixels += rect.Width() * rect.Height();
        }
        ReportFigure(name, MicrosecondsPerRun(RUNS, work) / FrameCopyMicroseconds(), frameCopies, "frame copies");
        ReportFigure(name + ", sent to the display", copiedPixels, pixels, "pixels");
    }
};

TEST_F(CompositorBench, Turns) {
    Measure("Idle turn", 0.05, 0, [this](int) { RunTurn(); });
    // The cursor goes sideways and then down, which touches three places.
    Measure("Pointer move", 1, 3 * CURSOR_PIXELS,
            [&](int run) { MovePointer(200 + run % 2 * 40, 200 + run % 2 * 40); });
    Measure("One text changes", 2, 600 * 40, [&](int run) {
        Content().GetLastChild()->GetLastChild()->SetForeColor(run % 2 != 0 ? 0xFFFF0000 : 0xFF00FF00);
        Settle();
    });
    Measure("Whole screen composed", 5, 1024 * 768, [&](int) {
        Content().InvalidateRect();
        Settle();
    });
}

} // namespace
} // namespace host
