#pragma once

// Files being written that are not yet what their final name promises: a
// backup before its checks, a private copy of a restore source, an export
// before its rename. Each carries its final name and ".unfinished-" in its
// own, so that one left behind by a killed program says what it is, and
// holds a lock while this process writes it, so that a later start can tell
// a leftover from the work of a program still running.

#include <filesystem>
#include <string_view>

#include "storage/app_error.h"

namespace pelvo {

inline constexpr std::string_view kUnfinishedMarker = ".unfinished-";

class UnfinishedFile {
public:
    // Creates "<folder>/<final name>.unfinished-XXXXXX" (0600, exclusive).
    // A failure names the folder and the reason, or says the disk is full;
    // `os_error` gets the system's error number.
    static Result<UnfinishedFile> create(const std::filesystem::path& folder, std::string_view final_name,
                                         int* os_error = nullptr);

    UnfinishedFile() = default;
    UnfinishedFile(UnfinishedFile&& other) noexcept;
    UnfinishedFile& operator=(UnfinishedFile&& other) noexcept;
    UnfinishedFile(const UnfinishedFile&) = delete;
    UnfinishedFile& operator=(const UnfinishedFile&) = delete;
    // Removes the file and its journals unless it was put in place.
    ~UnfinishedFile();

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    // The descriptor it was created with, open for writing.
    [[nodiscard]] int fd() const { return m_fd; }

    // Renames it to `destination`; afterwards it is no longer removed.
    // Close every connection to it first.
    Status put_in_place(const std::filesystem::path& destination, int* os_error = nullptr);

private:
    void release();

    std::filesystem::path m_path;
    int m_fd = -1;
};

// Removes the unfinished files in `folder` that no running program holds,
// with their journals; returns how many it removed. Only names this program
// gives are touched.
int remove_unfinished_leftovers(const std::filesystem::path& folder);

// Whether a file name is one an unfinished file gets (or its journal's).
bool is_unfinished_name(std::string_view file_name);

}  // namespace pelvo
