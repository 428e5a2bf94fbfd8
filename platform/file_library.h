// Reading files by names such as "fs0:\logo.png" (the first file system) or "fv1:" and a file GUID (the raw section of
// that file in the second firmware volume).
#pragma once

#include <string_view>

#include "platform/uefi/types.h"

struct EFI_OPEN_FILE;

enum class SeekOrigin { Start, Current, End };

// Numbers the file systems and firmware volumes afresh, in the order of the handle database.
void RefreshFileDeviceLists();

// How many file systems the last refresh found.
size_t CountFileSystems();

// Opens a file for reading; null when the name is malformed or names nothing.
EFI_OPEN_FILE* EfiOpen(std::string_view name);

// Reads up to `*size` bytes and leaves there how many it got.
EFI_STATUS EfiRead(EFI_OPEN_FILE* file, void* buffer, size_t* size);

// EFI_INVALID_PARAMETER, and no move, for a position outside the file.
EFI_STATUS EfiSeek(EFI_OPEN_FILE* file, int64_t offset, SeekOrigin origin);

uint64_t EfiTell(const EFI_OPEN_FILE* file);
uint64_t EfiSize(const EFI_OPEN_FILE* file);
void EfiClose(EFI_OPEN_FILE* file);
