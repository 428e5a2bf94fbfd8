// The functions through which Skia reaches files. Its `FILE` is a `PortFile`, and nothing can be written.

#include "gui/image/file_port.h"

#include "SkOSFile.h"

namespace {

PortFile& ToPortFile(FILE* file) {
    return *reinterpret_cast<PortFile*>(file);
}

} // namespace

FILE* sk_fopen(const char path[], SkFILE_Flags flags) {
    return flags == kRead_SkFILE_Flag ? reinterpret_cast<FILE*>(OpenPortFile(path).release()) : nullptr;
}

void sk_fclose(FILE* file) {
    delete &ToPortFile(file);
}

size_t sk_fgetsize(FILE* file) {
    return ToPortFile(file).GetSize();
}

size_t sk_ftell(FILE* file) {
    return ToPortFile(file).GetPosition();
}

int sk_feof(FILE* file) {
    return sk_ftell(file) >= sk_fgetsize(file);
}

bool sk_frewind(FILE* file) {
    return !EFI_ERROR(SeekPortFile(ToPortFile(file), 0, SeekOrigin::Start));
}

// Counted from the start, a relative seek means the same for both kinds of file.
bool sk_fseek(FILE* file, size_t position) {
    return position <= sk_fgetsize(file) && sk_frewind(file) &&
           !EFI_ERROR(SeekPortFile(ToPortFile(file), position, SeekOrigin::Current));
}

bool sk_fmove(FILE* file, long distance) {
    return sk_fseek(file, sk_ftell(file) + distance);
}

// Without a buffer it skips.
size_t sk_fread(void* buffer, size_t count, FILE* file) {
    if (!buffer) {
        return sk_fmove(file, static_cast<long>(count)) ? count : 0;
    }
    return ReadPortFile(ToPortFile(file), {static_cast<uint8_t*>(buffer), count});
}

// A built-in file is in memory already, so its font is read in place.
void* sk_fmmap(FILE* file, size_t* length) {
    *length = ToPortFile(file).memory.size();
    return const_cast<uint8_t*>(ToPortFile(file).memory.data());
}

void sk_fmunmap(const void*, size_t) {}

// Skia only asks this of two files that it has opened by the same name.
bool sk_fidentical(FILE* first, FILE* second) {
    return first && second && sk_fgetsize(first) == sk_fgetsize(second);
}
