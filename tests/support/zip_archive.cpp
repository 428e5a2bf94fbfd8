#include "tests/support/zip_archive.h"

#include <unistd.h>

namespace host {

Bytes ZipOf(const std::string& entry, const Bytes& contents, const std::string& options) {
    const std::filesystem::path folder = BuildPath("zipped/" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    WriteHostFile(folder / entry, contents);
    const std::string command = "cd '" + folder.string() + "' && zip -q -X " + options + " out.zip '" + entry + "'";
    if (std::system(command.c_str()) != 0)
        Fatal(command + " failed");
    Bytes archive = ReadHostFile(folder / "out.zip");
    std::filesystem::remove_all(folder);
    return archive;
}

} // namespace host
