#pragma once

// The files that Skia can read. "file://name" is searched for on the file systems, the driver's own first;
// "file://fs1:\name" asks for one of them. Any other name is that of a file built into the driver.

#include "platform/bytes.h"
#include "platform/file_library.h"

#include <memory>
#include <string_view>

inline constexpr char BUILT_IN_FONT_NAME[] = "DroidSans.ttf";

struct PortFile {
    struct Closer {
        void operator()(EFI_OPEN_FILE* file) const { EfiClose(file); }
    };

    // Null for a built-in file, which is `memory`.
    std::unique_ptr<EFI_OPEN_FILE, Closer> firmwareFile;
    ByteSpan memory;
    size_t memoryPosition = 0;

    size_t GetSize() const { return firmwareFile ? EfiSize(firmwareFile.get()) : memory.size(); }
    size_t GetPosition() const { return firmwareFile ? EfiTell(firmwareFile.get()) : memoryPosition; }
};

// Opens for reading. Null when there is no such file or the path is too long.
std::unique_ptr<PortFile> OpenPortFile(std::string_view path);

// In a built-in file the start and the end ignore the offset, and `Current` takes it as the new position.
EFI_STATUS SeekPortFile(PortFile& file, size_t offset, SeekOrigin origin);

// Returns the bytes read. A built-in file gives all that was asked for or nothing.
size_t ReadPortFile(PortFile& file, MutableByteSpan buffer);
