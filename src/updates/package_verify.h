#pragma once

// Checks a package file against its release entry (length, then SHA-256 by
// the system sha256sum) through one open descriptor, and hands that same
// file to the installer, so what was checked is what runs.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "updates/release.h"

namespace pelvo {

inline constexpr std::chrono::seconds kChecksumLimit{30};
inline constexpr const char* kUpdateCancelled = "Update cancelled. Your installed program is unchanged.";
inline constexpr const char* kUpdateTimedOut = "Update timed out. Retry later.";
inline constexpr const char* kToolFailed = "Update request or integrity tool failed. Retry later.";
inline constexpr const char* kPackageMissing = "Downloaded package is missing";
inline constexpr const char* kInstallerNotStarted = "Could not start the native installer. Retry from PELVO.";

// An open, read-only package file; closed with the last copy.
class PackageFile {
public:
    explicit PackageFile(int fd) : m_fd(fd) {}
    ~PackageFile();
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;
    [[nodiscard]] int fd() const { return m_fd; }

private:
    int m_fd;
};
using VerifiedFile = std::shared_ptr<const PackageFile>;

// The checksum in sha256sum's output: its first word, one leading backslash
// (sha256sum's mark for an escaped file name) dropped, in lower case;
// nothing unless it is 64 hexadecimal digits.
std::optional<std::string> checksum_word(std::string_view output);

// `sha256sum` is the program to run (an absolute path; empty when missing).
Refusal<VerifiedFile> verify_update_package(const std::filesystem::path& path, const Package& package,
                                            const std::atomic<bool>& cancel, const std::string& sha256sum,
                                            std::chrono::milliseconds limit = kChecksumLimit);

// The system's sha256sum, looked up on PATH at each call.
std::string system_program(std::string_view name);

// "appimage": made executable for the owner only and started from the
// verified descriptor without APPIMAGE in its environment. Otherwise
// `xdg-open` (absolute path) gets the path, once the path still names the
// verified file. Either runs on by itself, detached.
Refusal<void> launch_installer(const VerifiedFile& file, const std::filesystem::path& path, std::string_view format,
                               const std::string& xdg_open);

}  // namespace pelvo
