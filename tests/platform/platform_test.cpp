#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <optional>
#include <string>

#include "main/platform/clipboard.h"
#include "main/platform/file_chooser.h"
#include "main/platform/url_opener.h"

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
