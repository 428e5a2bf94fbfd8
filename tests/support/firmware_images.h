// Firmware images as an update carries them, built a piece at a time so that a test can damage any field.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/uefi/types.h"
#include "tests/host/paths.h"

namespace host {

// A common section header, and the extended one from 16 MiB on.
Bytes Section(uint8_t type, const Bytes& body);
// An FFS file of that type with the sections one after another, each on a 4-byte boundary.
Bytes FfsFile(const EFI_GUID& name, uint8_t type, std::initializer_list<Bytes> sections);
// A volume of 72-byte header with the files on 8-byte boundaries, and erased space after them.
Bytes Volume(std::initializer_list<Bytes> files, size_t erasedBytes = 64);

// A compression section whose stream is LZMA-encoded, and the same in a GUID-defined section of the LZMA encoding.
Bytes LzmaCompressedSection(const Bytes& stream);
Bytes LzmaGuidedSection(const Bytes& stream);

// An update image for the reference board, as tools/image/update_image.py makes it: a capsule header, and the driver
// in a volume that is nested, LZMA-compressed, in another.
Bytes UpdateImage(const Bytes& flashDriver, const std::string& model = "VORN K770-MAXI",
                  const std::string& version = "3901");

// The stock firmware's decoders of compressed and GUID-defined LZMA sections, which the test firmware lacks. LZMA
// alone is decoded; the standard compression answers EFI_UNSUPPORTED.
void InstallSectionDecoders();

Bytes operator+(Bytes first, const Bytes& second);

} // namespace host
