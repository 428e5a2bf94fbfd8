/*
 * Resolves test paths against the source and build folders, and reads or writes whole files in
 * binary. A file that cannot be opened for reading ends in Fatal, which aborts the process.
 */
#include "tests/host/paths.h"

#include <cstdio>
#include <fstream>

namespace host {

std::filesystem::path SourcePath(const std::filesystem::path& relative) {
    return SOURCE_FOLDER / relative;
}

std::filesystem::path BuildPath(const std::filesystem::path& relative) {
    return BUILD_FOLDER / relative;
}

Bytes ReadHostFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        Fatal("cannot read " + path.string());
    Bytes contents(std::filesystem::file_size(path));
    file.read(reinterpret_cast<char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
    return contents;
}

void WriteHostFile(const std::filesystem::path& path, ByteSpan contents) {
    // A bare file name has no parent path; made absolute first, it gets the current folder.
    std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
}

void Fatal(const std::string& reason) {
    // Abort need not flush, so buffered test output could be lost.
    std::fflush(stdout);
    std::fprintf(stderr, "test firmware: %s\n", reason.c_str());
    std::abort();
}

} // namespace host
