#include "board/console/console_glyphs.h"

#include "platform/bytes.h"
#include "platform/firmware_files.h"
#include "platform/protocol.h"
#include "platform/uefi/hii.h"

namespace board {
namespace {

// tools/art/console_glyphs.py writes it; cmake/firmware_files.cmake names it.
constexpr EFI_GUID CONSOLE_GLYPHS_FILE_GUID = "8C2E4B71-5A9D-4F36-B0C8-E17D3A6F9254"_guid;

// A list of one simple font package and the end, with the lengths of its glyphs adding up.
bool IsSimpleFontList(ByteSpan file) {
    const auto list = ReadAt<EFI_HII_PACKAGE_LIST_HEADER>(file);
    const auto fonts = ReadAt<EFI_HII_SIMPLE_FONT_PACKAGE_HDR>(file, sizeof(EFI_HII_PACKAGE_LIST_HEADER));
    if (!list || !fonts || list->PackageLength != file.size() || fonts->Header.Type != EFI_HII_PACKAGE_SIMPLE_FONTS)
        return false;
    const size_t glyphs = size_t{fonts->NumberOfNarrowGlyphs} * sizeof(EFI_NARROW_GLYPH) +
                          size_t{fonts->NumberOfWideGlyphs} * sizeof(EFI_WIDE_GLYPH);
    const size_t end = sizeof(EFI_HII_PACKAGE_LIST_HEADER) + fonts->Header.Length;
    const auto last = ReadAt<EFI_HII_PACKAGE_HEADER>(file, end);
    return fonts->Header.Length == sizeof(EFI_HII_SIMPLE_FONT_PACKAGE_HDR) + glyphs && last &&
           last->Type == EFI_HII_PACKAGE_END && end + sizeof(EFI_HII_PACKAGE_HEADER) == file.size();
}

} // namespace

EFI_STATUS InstallConsoleGlyphs() {
    auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    if (database == nullptr)
        return EFI_NOT_FOUND;
    PoolBytes file;
    if (const EFI_STATUS status = ReadFirmwareSection(CONSOLE_GLYPHS_FILE_GUID, EFI_SECTION_RAW, file);
        EFI_ERROR(status))
        return status;
    if (!IsSimpleFontList(ByteSpan(file.data(), file.size())))
        return EFI_VOLUME_CORRUPTED;

    // The database copies the list, which stays there for as long as the firmware runs.
    EFI_HII_HANDLE handle = nullptr;
    return database->NewPackageList(database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(file.data()),
                                    nullptr, &handle);
}

} // namespace board
