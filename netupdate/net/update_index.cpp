#include "netupdate/net/update_index.h"

#include "netupdate/net/ascii_fields.h"
#include "platform/debug.h"
#include "platform/text.h"

namespace {

constexpr std::string_view VERSION_TAG = "<version>";
constexpr std::string_view DATE_TAG = "<release-date>";
constexpr std::string_view PATH_TAG = "<path>";
constexpr uint64_t FIRST_YEAR = 2000;

// Moves `text` behind the tag and gives the rest of that line.
std::optional<std::string_view> TakeValue(std::string_view& text, std::string_view tag) {
    const size_t position = text.find(tag);
    if (position == std::string_view::npos) {
        DebugPrint("can't find %a\n", tag);
        return std::nullopt;
    }
    text.remove_prefix(position + tag.size());
    std::string_view rest = text;
    return WithoutLeadingBlanks(TakeLine(rest));
}

void ParseReleaseDate(std::string_view value, UPDATE_INDEX_ENTRY& entry) {
    const auto takeField = [&] { return LeadingDecimal(TakeListItem(value, '/')).value_or(0); };
    const auto separators = std::ranges::count(value, '/');
    if (separators >= 1) {
        entry.Day = static_cast<uint8_t>(takeField());
        DebugPrint("Day=%d    ", entry.Day);
    }
    if (separators >= 2) {
        entry.Month = static_cast<uint8_t>(takeField());
        entry.Year = static_cast<uint8_t>(takeField() - FIRST_YEAR);
        DebugPrint("Month=%d    ", entry.Month);
        DebugPrint("Year=%d\n", entry.Year);
    }
}

// Whether the value names a file.
bool GetPath(std::string_view value, UPDATE_INDEX_ENTRY& entry) {
    const char separator = value.find('\\') != std::string_view::npos ? '\\' : '/';
    const size_t first = value.find(separator);
    if (first == std::string_view::npos) {
        DebugPrint("GetPath: can't find symbol\n");
        return false;
    }
    const size_t last = value.rfind(separator);
    entry.ROMPath = DuplicateText(value.substr(first, last - first));
    entry.Name = DuplicateText(value.substr(last + 1));
    DebugPrint("Rom path is %s\n", entry.ROMPath);
    DebugPrint("Rom name is %s\n", entry.Name);
    return entry.ROMPath && !TextView(entry.Name).empty();
}

bool PromoteIfNewer(const UPDATE_INDEX_ENTRY& entry, UPDATE_INDEX_ENTRY& best) {
    if (entry.Version <= best.Version)
        return true;
    best.Version = entry.Version;
    best.Name = DuplicateText(TextView(entry.Name));
    best.ROMPath = DuplicateText(TextView(entry.ROMPath));
    DebugPrint("Now version is :%04d\n", best.Version);
    return best.Name && best.ROMPath;
}

} // namespace

UpdateIndex AnalyzeIdx(std::string_view text) {
    DebugPrint("AnalyzeIdx");
    text = text.substr(0, text.find('\0'));

    UpdateIndex entries;
    for (size_t i = 0; i < MAX_UPDATE_INDEX_ENTRIES; ++i) {
        const std::optional version = TakeValue(text, VERSION_TAG);
        if (!version)
            break;
        UPDATE_INDEX_ENTRY entry{.Version = LeadingDecimal(*version).value_or(0)};
        DebugPrint("Version=%04d\n", entry.Version);

        // An entry that lacks a line must not borrow that of the next.
        std::string_view lines = text.substr(0, text.find(VERSION_TAG));
        const std::optional date = TakeValue(lines, DATE_TAG);
        const std::optional path = date ? TakeValue(lines, PATH_TAG) : std::nullopt;
        if (!path)
            break;
        ParseReleaseDate(*date, entry);
        if (!GetPath(*path, entry))
            continue;
        if (!entries.Append(std::move(entry)) || !PromoteIfNewer(entries.back(), entries[0]))
            return {};
    }
    return entries;
}
