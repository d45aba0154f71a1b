// Package choice, download into the cache, verification through one open
// descriptor and the installer hand-off, with stub programs standing in for
// sha256sum, the AppImage and xdg-open.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "process/program_path.h"
#include "package_files.h"
#include "release_stand_in.h"
#include "support/fifo_call.h"
#include "support/temp_dir.h"
#include "updates/package_download.h"
#include "updates/package_verify.h"

using namespace pelvo;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a missing file
// shows up as a failed comparison in the caller.
std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Size and digest are computed from the given bytes, so the package matches a file with that
// content until a test alters a field. A format other than "deb" gets the AppImage file name.
Package package_for(const std::string& site, const std::string& bytes, const std::string& format = "deb")
{
    const std::string suffix = format == "deb" ? "linux-x86_64.deb" : "linux-x86_64.AppImage";
    return Package{"linux", "x86_64", format, site + "/downloads/v0.7.0/pelvo-v0.7.0-" + suffix, bytes.size(),
                   sha256_hex(bytes)};
}

// Waits for a condition another process brings about; the limit only stops
// a broken test.
bool eventually(const std::function<bool()>& condition)
{
    // 500 rounds of 20 ms make about 10 seconds. The condition is tried once more after the last
    // sleep, so a change during that sleep still counts.
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

}  // namespace

TEST(PackageChoice, FormatAndPackage)
{
    auto exists_only = [](std::set<std::string> paths) {
        // The returned function holds its own copy of the set, because the parameter is gone once
        // exists_only returns.
        return [paths](const char* p) { return paths.contains(p); };
    };
    // The first argument decides before the paths are looked at: it gives "appimage" although dpkg
    // exists. Without it dpkg comes before rpm, and with neither the answer is "appimage" again.
    EXPECT_EQ(detect_package_format(true, exists_only({"/usr/bin/dpkg"})), "appimage");
    EXPECT_EQ(detect_package_format(false, exists_only({"/usr/bin/dpkg", "/usr/bin/rpm"})), "deb");
    EXPECT_EQ(detect_package_format(false, exists_only({"/usr/bin/rpm"})), "rpm");
    EXPECT_EQ(detect_package_format(false, exists_only({})), "appimage");

    const Package deb{"linux", "x86_64", "deb", "u1", 1, ""};
    const Package deb2{"linux", "x86_64", "deb", "u2", 1, ""};
    const Package mac{"macos", "x86_64", "dmg", "u3", 1, ""};
    // Two packages fit, and the earlier one in the list is taken. A format without a package gives
    // no value rather than the nearest match.
    EXPECT_EQ(choose_update_package({mac, deb, deb2}, "deb")->url, "u1");
    EXPECT_FALSE(choose_update_package({mac, deb}, "appimage").has_value());
}

TEST(PackageChoice, ProgressTextAndThrottle)
{
    // A megabyte is 1048576 bytes here: 1572864 is 1.5 of them and 104857600 is 100. The share is
    // 1.5 percent and is shown as 1%.
    EXPECT_EQ(download_progress_text(1572864, 104857600), "Downloading: 1.5 / 100.0 MB (1%)");
    EXPECT_EQ(download_progress_text(104857600, 104857600), "Downloading: 100.0 / 100.0 MB (100%)");
    std::vector<std::uint64_t> posted;
    DownloadProgress progress(100, [&](std::uint64_t done, std::uint64_t) { posted.push_back(done); });
    progress.report(1);   // the first at once
    progress.report(2);   // too soon
    progress.report(100); // the total always
    EXPECT_EQ(posted, (std::vector<std::uint64_t>{1, 100}));
}

TEST(ChecksumWord, FirstWordOfTheToolsOutput)
{
    const std::string sum = std::string(64, 'a');
    struct Case {
        const char* name;
        std::string output;
        std::optional<std::string> word;
    };
    // A word counts as a checksum only with exactly 64 hex digits, and it is returned in lower
    // case. sha256sum puts a backslash before the digest when it had to escape the file name, and
    // that mark is dropped.
    const Case cases[] = {
        {"plain", sum + "  /x/pelvo.deb\n", sum},
        {"upper case", std::string(64, 'A') + "  x\n", sum},
        {"escaped file name", "\\" + sum + "  /x/a\\\\b\n", sum},
        {"only blanks", " \n\t", std::nullopt},
        {"short", std::string(63, 'a') + "  x", std::nullopt},
        {"not hex", std::string(64, 'g') + "  x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checksum_word(c.output), c.word);
    }
}

// Members are initialised in the order they are declared, so dir must stay ahead of file, and
// bytes ahead of package. The file is only a path at first; each test decides what to put there.
class PackageVerify : public ::testing::Test {
protected:
    // A sha256sum stub running the given shell body.
    std::string tool(const std::string& body)
    {
        // Each call gets a directory of its own, bin1, bin2 and so on, so several stubs can exist
        // in one test while each keeps the program name sha256sum.
        const fs::path script = dir.path() / ("bin" + std::to_string(++tools)) / "sha256sum";
        write_file(script, "#!/bin/sh\n" + body + "\n", 0700);
        return script.string();
    }
    test::TempDir dir;
    int tools = 0;
    std::atomic<bool> cancel{false};
    const std::string bytes = "package bytes";
    const fs::path file = dir.path() / "pelvo.deb";
    const Package package = package_for("https://updates.test", bytes);
};

TEST_F(PackageVerify, RefusalsAndTheirTexts)
{
    write_file(file, bytes);
    const std::string real = system_program("sha256sum");
    ASSERT_FALSE(real.empty());
    // The unaltered package passes with the real tool, so each refusal below comes from the one
    // thing its case changes.
    EXPECT_TRUE(verify_update_package(file, package, cancel, real).has_value());

    Package other = package;
    other.sha256 = std::string(64, '0');
    Package longer = package;
    longer.size += 1;
    struct Case {
        const char* name;
        fs::path path;
        Package package;
        std::string tool;
        const char* failure;
    };
    // Each row changes the package, the path or the tool and expects its own text. The flood row
    // prints 5000 characters and is refused as an unexpected response, not as a malformed digest.
    const Case cases[] = {
        {"checksum differs", file, other, real, "Package checksum does not match the release. Nothing was installed."},
        {"size differs", file, longer, real, "Package size does not match the release. Nothing was installed."},
        {"file gone", dir.path() / "gone.deb", package, real, kPackageMissing},
        {"no tool", file, package, "", "SHA-256 verification tool is unavailable"},
        {"tool fails", file, package, tool("exit 1"), kToolFailed},
        {"blank output", file, package, tool("echo '   '"), "Invalid SHA-256 verification result"},
        {"flood", file, package, tool("head -c 5000 /dev/zero | tr '\\0' a"), "Unexpected updater response"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = verify_update_package(c.path, c.package, cancel, c.tool);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), c.failure);
    }
    // Upper case from the tool is fine.
    EXPECT_TRUE(verify_update_package(file, package, cancel, tool("echo " + package.sha256 + " | tr a-f A-F")));
}

TEST_F(PackageVerify, OnlyARegularFileIsVerified)
{
    // A FIFO in place of the package would hold "Verifying package..." in
    // open(), where Cancel cannot reach it.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const std::string real = system_program("sha256sum");
    // The outer result is empty if the call never came back, and the inner one is the verdict of
    // the verification. They are checked in that order, so a hang is reported as such.
    auto verified = test::call_with_fifo(file, [&] { return verify_update_package(file, package, cancel, real); });
    ASSERT_TRUE(verified.has_value()) << "the verification blocked";
    // Opening must return at once and the FIFO must be turned down with the same text as a file
    // that is gone.
    ASSERT_FALSE(verified->has_value());
    EXPECT_EQ(verified->error(), kPackageMissing);
}

TEST_F(PackageVerify, CancelAndTimeLimitStopTheTool)
{
    write_file(file, bytes);
    // The tool says it runs, then hangs: Cancel comes while it runs, not
    // before it started.
    const fs::path running = dir.path() / "running";
    // Its opening for reading returns once the tool opens it to say it runs.
    const fs::path told = dir.path() / "told";
    ASSERT_EQ(mkfifo(told.c_str(), 0600), 0);
    // The marker is touched before the FIFO is opened, so it exists by the time the canceller
    // wakes. With exec the sleep takes over the shell's process, and stopping the tool stops the
    // sleep too.
    const std::string slow = tool("touch '" + running.string() + "'; echo up > '" + told.string() + "'; exec sleep 30");
    // Opening the FIFO for reading blocks this thread until the stub opens it for writing, which
    // ties the cancel to a running tool instead of to a guessed delay.
    std::thread canceller([&] {
        std::string line;
        std::getline(std::ifstream(told), line);
        cancel.store(true);
    });
    auto cancelled = verify_update_package(file, package, cancel, slow);
    // Joined before the checks below, since a std::thread destroyed while still joinable ends the
    // whole program.
    canceller.join();
    EXPECT_TRUE(fs::exists(running));
    EXPECT_EQ(cancelled.error(), kUpdateCancelled);
    // The flag stays set until it is cleared, and the next run would report a cancel instead of
    // the time limit.
    cancel.store(false);
    // Without this the marker of the first run would satisfy the last check, even if the second
    // tool never started.
    fs::remove(running);
    // Nobody reads the FIFO this time, so the stub touches the marker and then hangs while opening
    // it. The 200 ms limit is what ends it.
    EXPECT_EQ(verify_update_package(file, package, cancel, slow, 200ms).error(), kUpdateTimedOut);
    EXPECT_TRUE(fs::exists(running));
}

TEST_F(PackageVerify, TheToolReadsTheOpenFileNotWhatThePathNamesLater)
{
    write_file(file, bytes);
    // The tool swaps the file behind the path, then hashes what it was given.
    const std::string swapping = tool("printf other > '" + file.string() + ".new'; mv '" + file.string() + ".new' '" +
                                      file.string() + "'; exec " + system_program("sha256sum") + " \"$@\"");
    auto verified = verify_update_package(file, package, cancel, swapping);
    // Success means the original bytes were hashed, because the digest of "other" would not match
    // the package.
    ASSERT_TRUE(verified.has_value()) << verified.error();
    // Handing the swapped path to an installer is refused.
    const std::string xdg = (dir.path() / "bin" / "xdg-open").string();
    write_file(xdg, "#!/bin/sh\ntouch '" + (dir.path() / "opened").string() + "'\n", 0700);
    // The verified result still stands for the file opened earlier. The path now leads to a
    // different one, so the hand-off stops before xdg-open is started.
    EXPECT_EQ(launch_installer(*verified, file, "deb", xdg).error(), kPackageMissing);
    EXPECT_FALSE(fs::exists(dir.path() / "opened"));
}

TEST_F(PackageVerify, HandOffStartsTheVerifiedFile)
{
    const fs::path marker = dir.path() / "marker";
    // The "AppImage": records its mode and whether APPIMAGE reached it.
    const std::string appimage_bytes = "#!/bin/sh\nstat -L -c %a \"$0\" > '" + marker.string() +
                                       ".tmp'\necho \"APPIMAGE=${APPIMAGE-unset}\" >> '" + marker.string() +
                                       ".tmp'\nmv '" + marker.string() + ".tmp' '" + marker.string() + "'\n";
    const fs::path appimage = dir.path() / "pelvo-v0.7.0-linux-x86_64.AppImage";
    write_file(appimage, appimage_bytes, 0600);
    const Package app = package_for("https://updates.test", appimage_bytes, "appimage");
    ::setenv("APPIMAGE", "/old/pelvo.AppImage", 1);
    auto verified = verify_update_package(appimage, app, cancel, system_program("sha256sum"));
    ASSERT_TRUE(verified.has_value()) << verified.error();
    // The AppImage is started directly, so an empty xdg-open path does no harm here. For a deb the
    // same empty path is an error, as the end of this test shows.
    auto started = launch_installer(*verified, appimage, "appimage", "");
    ::unsetenv("APPIMAGE");
    ASSERT_TRUE(started.has_value()) << started.error();
    ASSERT_TRUE(eventually([&] { return fs::exists(marker); }));
    // The file was written with mode 600 and runs with 700, so it was made executable on the way.
    // APPIMAGE was set in this process but did not reach the started program.
    EXPECT_EQ(read_file(marker), "700\nAPPIMAGE=unset\n");

    // A deb goes to xdg-open with its path.
    write_file(file, bytes);
    const fs::path opened = dir.path() / "opened";
    const std::string xdg = (dir.path() / "bin" / "xdg-open").string();
    // "$*" joins all the arguments, so the comparison with the bare path also shows that nothing
    // else was passed. The rename again keeps a half-written file from being read.
    write_file(xdg, "#!/bin/sh\nprintf '%s' \"$*\" > '" + opened.string() + ".tmp'; mv '" + opened.string() +
                        ".tmp' '" + opened.string() + "'\n",
               0700);
    auto deb = verify_update_package(file, package, cancel, system_program("sha256sum"));
    ASSERT_TRUE(deb.has_value());
    ASSERT_TRUE(launch_installer(*deb, file, "deb", xdg).has_value());
    ASSERT_TRUE(eventually([&] { return fs::exists(opened); }));
    EXPECT_EQ(read_file(opened), file.string());

    // An empty program path and one that does not exist both come back to the caller as an error,
    // so a failed start is not mistaken for a hand-off.
    EXPECT_EQ(launch_installer(*deb, file, "deb", "").error(), kInstallerNotStarted);
    EXPECT_EQ(launch_installer(*deb, file, "deb", (dir.path() / "missing").string()).error(), kInstallerNotStarted);
}

TEST(PackageDownload, CurlTakesTheAddressAsWritten)
{
    // Brackets or braces in the address must not make curl fetch a range.
    test::TempDir dir;
    const fs::path logged = dir.path() / "args";
    const fs::path curl = dir.path() / "bin" / "curl";
    // The stub logs one argument per line and then exits with 22, so the download fails without
    // any network and the log can be compared line by line.
    write_file(curl, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + logged.string() + "'\nexit 22\n",
               0700);
    Package package = package_for("https://updates.test", "bytes");
    package.url = "https://updates.test/downloads/v0.7.0/[0-99]{a,b}.deb";
    std::atomic<bool> cancel{false};
    DownloadProgress progress(package.size, [](std::uint64_t, std::uint64_t) {});
    const auto result = download_update(
        DownloadJob{package, dir.path() / "updates" / "0.7.0", &cancel, &progress, curl.string(), "/bin/false"});
    ASSERT_FALSE(result.has_value());
    const std::string args = read_file(logged);
    // curl honours --disable, which skips its configuration file, only as the first argument.
    // --globoff turns off the expansion of brackets and braces.
    EXPECT_TRUE(args.starts_with("--disable\n--globoff\n")) << args;
    // The address arrives in one piece as the value of --url, with [0-99]{a,b} untouched.
    EXPECT_TRUE(args.ends_with("--url\n" + package.url + "\n")) << args;
}

class DownloadWithStandIn : public ::testing::Test {
protected:
    // A skip raised here also skips the test body, so a machine without curl, or one where the
    // server cannot start, reports a skip and not a failure.
    void SetUp() override
    {
        if (auto why = server.start())
            GTEST_SKIP() << why->c_str();
        if (system_curl_path().empty())
            GTEST_SKIP() << "no curl";
        bytes = std::string(300000, 'p');
        package = package_for(server.site(), bytes);
        // Must equal the path part of the address that package_for builds, or the server would
        // have nothing under the requested name.
        path = "/downloads/v0.7.0/pelvo-v0.7.0-linux-x86_64.deb";
        server.serve(path, bytes);
    }
    Refusal<fs::path> download(const Package& p, std::vector<std::uint64_t>* posts = nullptr)
    {
        // Each call gets a new progress object, so the throttle of an earlier download cannot
        // swallow the first report of the next one.
        DownloadProgress progress(p.size, [posts](std::uint64_t done, std::uint64_t) {
            if (posts)
                posts->push_back(done);
        });
        return download_update(DownloadJob{p, cache, &cancel, &progress, system_curl_path(), system_program("sha256sum")});
    }
    // The name is the final file name with ".partial" added, which marks a transfer that has not
    // been accepted yet.
    [[nodiscard]] bool partial_left() const { return fs::exists(cache / "pelvo-v0.7.0-linux-x86_64.deb.partial"); }

    test::ReleaseStandIn server;
    test::TempDir data;
    fs::path cache = data.path() / "updates" / "0.7.0";
    std::atomic<bool> cancel{false};
    std::string bytes;
    std::string path;
    Package package;
};

TEST_F(DownloadWithStandIn, DownloadsVerifiesAndReusesTheFile)
{
    // An older version's download is removed once this one is verified.
    write_file(data.path() / "updates" / "0.6.9" / "old.deb", "old");
    std::vector<std::uint64_t> posts;
    auto done = download(package, &posts);
    ASSERT_TRUE(done.has_value()) << done.error();
    // The file name comes from the last part of the address.
    EXPECT_EQ(*done, cache / "pelvo-v0.7.0-linux-x86_64.deb");
    EXPECT_EQ(read_file(*done), bytes);
    EXPECT_FALSE(partial_left());
    ASSERT_FALSE(posts.empty());
    // Reports in between may be throttled away, but the last one must carry the full size of
    // 300000.
    EXPECT_EQ(posts.back(), bytes.size());
    struct stat info {};
    ASSERT_EQ(::stat((data.path() / "updates").c_str(), &info), 0);
    // The mask removes the file type bits. The directory already existed, created above with
    // default permissions, so this shows that the download also narrows an existing directory to
    // its owner.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(data.path() / "updates" / "0.6.9"));

    // A second download finds the verified file and asks nobody.
    server.forget_requests();
    posts.clear();
    ASSERT_TRUE(download(package, &posts).has_value());
    EXPECT_TRUE(server.requests().empty());
    // Reusing the cached file still reports the total once, so a listener sees the download as
    // complete.
    EXPECT_EQ(posts, (std::vector<std::uint64_t>{bytes.size()}));

    // A damaged cached file is replaced.
    write_file(*done, std::string(bytes.size(), 'x'));
    // The damaged file has the right size, so only the checksum can tell that it must be fetched
    // again.
    ASSERT_TRUE(download(package).has_value());
    EXPECT_EQ(read_file(*done), bytes);
    // Counted since forget_requests: the reuse made no request and the replacement made one.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(DownloadWithStandIn, FailuresLeaveNoPartialFile)
{
    Package tampered = package;
    tampered.sha256 = std::string(64, '0');
    // The digest and size stay valid here; only the address leads nowhere, so the failure comes
    // from curl and not from the verification.
    Package elsewhere = package;
    elsewhere.url = server.site() + "/downloads/v0.7.0/missing.deb";
    struct Case {
        const char* name;
        Package package;
        nlohmann::json control;
        const char* failure;
    };
    const Case cases[] = {
        {"tampered package", tampered, nlohmann::json::object(),
         "Package checksum does not match the release. Nothing was installed."},
        {"not found", elsewhere, nlohmann::json::object(), kToolFailed},
        // No length announced and no end: stopped once it passes the size.
        {"endless body", package, {{"endless", {path}}}, kToolFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.control(c.control);
        auto result = download(c.package);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), c.failure);
        // Checked after each case, so neither an aborted transfer nor a rejected package leaves
        // anything that a later call could take for a finished download.
        EXPECT_FALSE(partial_left());
        EXPECT_FALSE(fs::exists(cache / "pelvo-v0.7.0-linux-x86_64.deb"));
    }
}

TEST_F(DownloadWithStandIn, CancelStopsATransferInProgress)
{
    // Slows the transfer so that it is still running when the cancel arrives.
    server.control({{"throttle", {{path, 50000}}}});
    std::thread canceller([&] {
        // The partial file is the sign that the transfer has begun. If it never appears the wait
        // gives up after about 10 seconds and cancels anyway, so the thread always ends.
        eventually([&] { return partial_left(); });
        cancel.store(true);
    });
    auto result = download(package);
    // Must come before the ASSERT below, which would otherwise leave the function with the thread
    // still joinable.
    canceller.join();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), kUpdateCancelled);
    // Cancelling also removes the partial file, not just the running transfer.
    EXPECT_FALSE(partial_left());
}
