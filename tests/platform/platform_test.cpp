#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "main/platform/clipboard.h"
#include "main/platform/file_chooser.h"
#include "main/platform/url_opener.h"
#include "support/temp_dir.h"

using namespace pelvo::platform;

TEST(BrowserUrl, OnlyPlainWebAddresses)
{
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://docs.example.org/path?q=1#x", true},
        {"http://10.0.0.5:8080", true},
        {"http://[::1]:80/", true},
        {"https://user:pw@host/", false},
        {"https://user@host/", false},
        {"ftp://host/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"HTTPS://host/", false},
        {"https://", false},
        {"https://host/a b", false},
        {"https://host/\x01", false},
        {"https://host/\xc2\x85", false},
        {"https://host\\@evil/", false},
        {"https://host/\xe2\x80\x83", false},
        {"--help", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(check_browser_url(c.url).has_value(), c.ok);
    }
}

TEST(SystemClipboardTest, SecretCarriesManagerHint)
{
    SystemClipboard clipboard;
    ASSERT_TRUE(clipboard.set_text("hunter2", true));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->data("x-kde-passwordManagerHint"), QByteArray("secret"));
    EXPECT_EQ(clipboard.text(), "hunter2");

    ASSERT_TRUE(clipboard.set_text("plain", false));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat("x-kde-passwordManagerHint"));
    clipboard.clear();
    EXPECT_NE(clipboard.text(), std::optional<std::string>("plain"));
}

TEST(ChosenFile, LocalUrlsAndBarePathsBecomePaths)
{
    struct Case {
        const char* name;
        QUrl url;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"file url", QUrl("file:///tmp/out/pelvo-handover.md"), "/tmp/out/pelvo-handover.md"},
        // What the save dialog gives once a name was typed in another folder.
        {"bare absolute path", QUrl("/tmp/out/pelvo-handover.md"), "/tmp/out/pelvo-handover.md"},
        {"escaped space", QUrl("file:///tmp/my%20files/a.md"), "/tmp/my files/a.md"},
        {"non-ASCII name", QUrl::fromLocalFile(QString::fromUtf8("/tmp/\xc3\xa9t\xc3\xa9.md")),
         "/tmp/\xc3\xa9t\xc3\xa9.md"},
        {"relative name", QUrl("pelvo-handover.md"), std::nullopt},
        {"web address", QUrl("https://example.com/a.md"), std::nullopt},
        {"empty", QUrl(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = pelvo::platform::local_path(c.url);
        ASSERT_EQ(got.has_value(), c.path.has_value());
        if (got) {
            EXPECT_EQ(got->string(), *c.path);
        }
    }
}

// The save dialog answers "<folder>/<what was typed>": a full path typed in
// its name field is that path, as the location field gives it.
TEST(ChosenFile, AFullPathTypedAsTheNameIsThatPath)
{
    struct Case {
        const char* name;
        QUrl file;
        QUrl folder;
        std::string path;
    };
    const QUrl home = QUrl::fromLocalFile("/home/u");
    const Case cases[] = {
        {"a name", QUrl("/home/u/out.csv"), home, "/home/u/out.csv"},
        {"a full path", QUrl("/home/u//tmp/x/out.csv"), home, "/tmp/x/out.csv"},
        {"a full path as a file url", QUrl("file:///home/u//tmp/x/out.csv"), home, "/tmp/x/out.csv"},
        {"a folder shown with its separator", QUrl("/home/u//tmp/out.csv"), QUrl("file:///home/u/"), "/tmp/out.csv"},
        {"a name in a folder below", QUrl("/home/u/sub//out.csv"), home, "/home/u/sub//out.csv"},
        {"another folder chosen", QUrl("/srv/out.csv"), home, "/srv/out.csv"},
        {"no folder told", QUrl("/home/u//tmp/out.csv"), QUrl(), "/home/u//tmp/out.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = pelvo::platform::chosen_path(c.file, c.folder);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->string(), c.path);
    }
    EXPECT_FALSE(pelvo::platform::chosen_path(QUrl("https://example.com/a.csv"), home).has_value());

    // The window's chooser answers with that path.
    pelvo::test::TempDir tmp;
    const auto typed = tmp.path() / "typed.csv";
    pelvo::FileChooserBridge bridge(nullptr);
    std::optional<std::filesystem::path> chosen;
    pelvo::platform::FileRequest request;
    bridge.choose(request, [&](std::optional<std::filesystem::path> p) { chosen = std::move(p); });
    bridge.accept(QUrl(QStringLiteral("/home/u/") + QString::fromStdString(typed.string())), home);
    // The answer comes from the event loop.
    for (int i = 0; i < 100 && !chosen; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, typed);
}

namespace {

// Runs the bridge's queued answers.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

TEST(ChosenFile, ASaveOverAnExistingFileAsksFirst)
{
    pelvo::test::TempDir tmp;
    const auto existing = tmp.path() / "pelvo-inventory.csv";
    std::ofstream(existing) << "earlier export";
    std::filesystem::create_symlink(tmp.path() / "missing.csv", tmp.path() / "link.csv");

    pelvo::FileChooserBridge bridge(nullptr);
    struct Case {
        const char* name;
        std::filesystem::path file;
        bool confirm_replace;
        bool asks;
    };
    const Case cases[] = {
        {"new file", tmp.path() / "new.csv", true, false},
        {"existing file", existing, true, true},
        {"link, even a dangling one", tmp.path() / "link.csv", true, true},
        {"writer that never replaces", existing, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::filesystem::path> chosen;
        int answers = 0;
        pelvo::platform::FileRequest request;
        request.confirm_replace = c.confirm_replace;
        bridge.choose(request, [&](std::optional<std::filesystem::path> p) {
            chosen = std::move(p);
            ++answers;
        });
        const int serial = bridge.requestSerial();
        bridge.accept(QUrl::fromLocalFile(QString::fromStdString(c.file.string())));
        settle();
        EXPECT_EQ(bridge.replaceQuestionOpen(), c.asks);
        if (!c.asks) {
            EXPECT_EQ(answers, 1);
            EXPECT_EQ(chosen, c.file);
            continue;
        }
        EXPECT_EQ(answers, 0);
        EXPECT_TRUE(bridge.chooserOpen());
        EXPECT_EQ(bridge.replaceFilePath().toStdString(), c.file.string());
        // "Cancel" goes back to a fresh dialog; the request stays open.
        bridge.declineReplace();
        settle();
        EXPECT_FALSE(bridge.replaceQuestionOpen());
        EXPECT_TRUE(bridge.chooserOpen());
        EXPECT_GT(bridge.requestSerial(), serial);
        EXPECT_EQ(answers, 0);
        // Chosen again and replaced.
        bridge.accept(QUrl::fromLocalFile(QString::fromStdString(c.file.string())));
        settle();
        ASSERT_TRUE(bridge.replaceQuestionOpen());
        bridge.confirmReplace();
        settle();
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(chosen, c.file);
        EXPECT_FALSE(bridge.chooserOpen());
        EXPECT_FALSE(bridge.replaceQuestionOpen());
    }
}
