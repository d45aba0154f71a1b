#pragma once

// Chooses the package of a release that fits this installation and fetches
// it with the system curl into the `updates` folder of the data directory:
// a ".partial" file that becomes the final file only once it passed the
// size and checksum checks.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "updates/package_verify.h"
#include "updates/release.h"

namespace pelvo {

inline constexpr std::chrono::seconds kDownloadLimit{610};
inline constexpr std::chrono::milliseconds kDownloadStep{100};
inline constexpr std::chrono::milliseconds kProgressInterval{200};

// "appimage" when APPIMAGE is set (even empty), else "deb" when
// /usr/bin/dpkg exists, else "rpm" when /usr/bin/rpm does, else "appimage".
std::string detect_package_format();
std::string detect_package_format(bool appimage_set, const std::function<bool(const char*)>& exists);

// The first linux/x86_64 package of that format, in feed order.
std::optional<Package> choose_update_package(const std::vector<Package>& packages, std::string_view format);

// At most one progress post per 200 ms, and always the one that reaches the total.
class DownloadProgress {
public:
    using Post = std::function<void(std::uint64_t downloaded, std::uint64_t total)>;
    DownloadProgress(std::uint64_t total, Post post);
    void report(std::uint64_t downloaded);

private:
    std::uint64_t m_total;
    Post m_post;
    std::chrono::steady_clock::time_point m_last;
};

// "Downloading: 1.5 / 100.0 MB (1%)"
std::string download_progress_text(std::uint64_t downloaded, std::uint64_t total);

struct DownloadJob {
    Package package;
    std::filesystem::path cache_folder;  // updates/<version>
    const std::atomic<bool>* cancel = nullptr;
    DownloadProgress* progress = nullptr;
    std::string curl;        // absolute paths; empty when missing
    std::string sha256sum;
    std::chrono::milliseconds limit = kDownloadLimit;
};

// The verified final file, or the failure text. A failure from the start
// of curl on leaves no partial file behind. After a verified download the
// folders of other versions beside the cache folder are removed.
Refusal<std::filesystem::path> download_update(const DownloadJob& job);

// Creates a folder and its missing parents private to the user (0700).
bool create_private_folders(const std::filesystem::path& folder);

}  // namespace pelvo
