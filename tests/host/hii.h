// The HII database, strings, glyphs and configuration routing are always there; these are conveniences over them.
//
// Routing finds the driver by the PATH of a configuration string and passes the string on unchanged. Glyphs from U+2E80
// on are wide.
#pragma once

#include <map>
#include <string>

#include "platform/uefi/hii.h"
#include "tests/host/paths.h"

namespace host {

// Registers a whole package list, such as the form compiler makes.
EFI_HII_HANDLE PublishPackageList(ByteSpan packageList, EFI_HANDLE driver = nullptr);

// A package list with one forms package of these opcodes (none when they are empty) and these "en-US" strings.
Bytes MakePackageList(const EFI_GUID& guid, ByteSpan opcodes, const std::map<EFI_STRING_ID, std::u16string>& strings);

// In UTF-8; empty when there is no such string.
std::string HiiText(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language = "en-US");

// From then on the font has no wide glyphs, as the stock firmware's has none, and drawing a text that needs one fails.
void LeaveOutWideGlyphs();

} // namespace host
