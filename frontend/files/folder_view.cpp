#include "frontend/files/folder_view.h"

#include "platform/format.h"

namespace {

constexpr size_t MAX_PATH_LENGTH = 349;

std::u16string FormatRow(const DIRECTORY_ENTRY& entry) {
    const EFI_TIME& time = entry.Time;
    const std::u16string date =
        FormatText(u"%02d/%02d/%d %02d:%02d", time.Month, time.Day, time.Year, time.Hour, time.Minute);
    if (entry.IsDirectory)
        return FormatText(u"%s          <DIR>        %s", date, entry.Name);
    return FormatText(u"%s     %10d        %s", date, static_cast<uint32_t>(entry.Size), entry.Name);
}

} // namespace

std::optional<size_t> FolderView::FindVolume(std::span<const std::u16string> names) const {
    const auto volume =
        std::ranges::find_if(names, [this](const std::u16string& name) { return m_path.starts_with(name); });
    return volume != names.end() ? std::optional(static_cast<size_t>(volume - names.begin())) : std::nullopt;
}

void FolderView::Enter(const DIRECTORY_ENTRY& directory) {
    if (directory.Name == u"..") {
        const size_t parentEnd = m_path.rfind(u'\\', m_path.size() - 2);
        if (parentEnd != m_path.npos)
            m_path.resize(parentEnd + 1);
    } else if (m_path.size() + directory.Name.size() < MAX_PATH_LENGTH) {
        m_path += directory.Name + u'\\';
    }
}

std::optional<DIRECTORY_LIST> FolderView::Read() const {
    return ReadDirectoryList(gFileSystemVolumes, m_path, m_firstPattern, m_secondPattern);
}

std::optional<std::vector<std::u16string>> FolderView::ReadRows() const {
    const std::optional<DIRECTORY_LIST> entries = Read();
    if (!entries)
        return std::nullopt;
    std::vector<std::u16string> rows;
    for (const DIRECTORY_ENTRY& entry : *entries)
        rows.push_back(FormatRow(entry));
    return rows;
}

std::optional<DIRECTORY_ENTRY> FolderView::ReadEntry(size_t row) const {
    const std::optional<DIRECTORY_LIST> entries = Read();
    return entries && row < entries->size() ? std::optional((*entries)[row]) : std::nullopt;
}
