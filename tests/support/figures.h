// Timing and reporting for the benchmarks. `make bench` gathers the reported figures into its table.
#pragma once

#include <chrono>
#include <string_view>

namespace host {

// The figure is within its budget when `value` is at most `budget`.
void ReportFigure(std::string_view name, double value, double budget, std::string_view unit);

// The mean wall-clock time of `work(run)`.
template <typename Work>
double MicrosecondsPerRun(int runs, Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run)
        work(run);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / runs;
}

// One plain copy of a 1024 x 768 frame: the yardstick for drawing, which makes figures comparable between machines.
double FrameCopyMicroseconds();

} // namespace host
