// The folder that a tool's file list shows, on one of the volumes of gFileSystemVolumes.
#pragma once

#include "frontend/files/file_system.h"

#include <optional>
#include <span>

class FolderView {
public:
    // Files are listed when their names contain either pattern. Both texts are borrowed.
    FolderView(std::u16string_view firstPattern, std::u16string_view secondPattern)
        : m_firstPattern(firstPattern), m_secondPattern(secondPattern) {}

    // Such as "fs0:\profiles\": it always ends with a backslash.
    const std::u16string& Path() const { return m_path; }
    void SetPath(std::u16string_view path) { m_path = path; }

    // Which of these volume names, such as "fs2:\", the folder lies on.
    std::optional<size_t> FindVolume(std::span<const std::u16string> names) const;

    // Goes into a directory of this folder, or up for "..". A path that would get too long stays as it is.
    void Enter(const DIRECTORY_ENTRY& directory);

    // A line with date, size and name for each entry; nothing when the folder cannot be read.
    std::optional<std::vector<std::u16string>> ReadRows() const;

    // The entry of that row, read afresh; nothing when the folder or the row is gone.
    std::optional<DIRECTORY_ENTRY> ReadEntry(size_t row) const;

private:
    std::optional<DIRECTORY_LIST> Read() const;

    std::u16string_view m_firstPattern;
    std::u16string_view m_secondPattern;
    std::u16string m_path;
};
