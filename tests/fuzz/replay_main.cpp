// Feeds a fuzz target the files of its seed folder, without libFuzzer.

#include <cstdio>

#include "tests/host/firmware.h"
#include "tests/host/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    if (argc != 2 || !std::filesystem::is_directory(argv[1]))
        host::Fatal("name a folder of seeds");
    size_t count = 0;
    for (const std::filesystem::path& seed : std::filesystem::directory_iterator(argv[1])) {
        std::printf("%s\n", seed.c_str());
        // Flushed before the seed runs, so that after a crash the last name printed is the seed
        // that caused it.
        std::fflush(stdout);
        const host::Bytes input = host::ReadHostFile(seed);
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++count;
    }
    // A folder without seeds passes false, so that a run that replayed nothing differs from one
    // that did.
    host::ExitProcess(count != 0);
}
