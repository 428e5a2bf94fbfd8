// What a picture costs that claims far more than it holds: its decode should take as long as its rows, whatever its
// chunks say.

#include "gui/image/image_decoder.h"
#include "tests/support/figures.h"
#include "tests/support/png_files.h"

#include "SkBitmap.h"

#include <gtest/gtest.h>

namespace host {
namespace {

constexpr int RUNS = 5;
constexpr double BUDGET_MS = 50;

TEST(ImageBench, CostlyPngs) {
    const std::pair<const char*, Bytes> cases[] = {
        {"PNG with 1,000 text chunks of 8 MiB", PngWithThousandTexts()},
        {"PNG whose data goes on 1 GiB past its rows", PngWithDataPastItsRows()},
    };
    for (const auto& [name, file] : cases) {
        const Bytes& picture = file;
        const double microseconds = MicrosecondsPerRun(RUNS, [&](int) { EXPECT_NE(DecodePicture(picture), nullptr); });
        ReportFigure(name, microseconds / 1000, BUDGET_MS, "ms");
    }
}

} // namespace
} // namespace host
