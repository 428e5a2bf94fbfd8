#include "tests/support/figures.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace host {

void ReportFigure(std::string_view name, double value, double budget, std::string_view unit) {
    std::printf("figure\t%s\t%g\t%g\t%s\n", std::string(name).c_str(), value, budget, std::string(unit).c_str());
    std::fflush(stdout);
}

double FrameCopyMicroseconds() {
    constexpr size_t FRAME_PIXELS = 1024 * 768;
    constexpr int RUNS = 500;
    const std::vector<uint32_t> frame(FRAME_PIXELS, 0xFF102030);
    std::vector<uint32_t> copy(FRAME_PIXELS);
    return MicrosecondsPerRun(RUNS, [&](int) {
        std::copy(frame.begin(), frame.end(), copy.begin());
        asm volatile("" : : "r"(copy.data()) : "memory");
    });
}

} // namespace host
