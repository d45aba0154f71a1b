// Every window list that shows text read from outside shows its
// bidirectional controls as a visible mark: a file's header, cell or host
// name cannot turn the lines after it.

#include <gtest/gtest.h>

#include <QTest>

#include <fstream>
#include <functional>

#include "main/collection/collection_controller.h"
#include "main/servers/servers_controller.h"
#include "main/sites/sites_controller.h"
#include "main/table_import/table_import_controller.h"
#include "main/window/app_window.h"
#include "storage/workspace.h"
#include "support/fake_file_chooser.h"
#include "support/temp_dir.h"

using namespace pelvo;

namespace {

// Every control the window must not pass on, in one text.
const std::string kControls = "\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069\u200E\u200F";

// Looks for the same eleven code points as the constant above. The two lists and the count of 11
// in the test must change together, or a new control would go unnoticed.
bool has_control(const QString& text)
{
    for (const char16_t c : {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0x200E, 0x200F})
        if (text.contains(QChar(c)))
            return true;
    return false;
}

class OutsideTexts : public ::testing::Test {
public:
    void SetUp() override
    {
        auto ws = open_demo_database();
        // Ends the set-up before the result is dereferenced; googletest then skips the test body.
        ASSERT_TRUE(ws.has_value());
        workspace = std::make_shared<Workspace>(std::move(*ws));
        // The controllers share one workspace, while the list and import states are new for each
        // test.
        window->servers()->attach(workspace, std::make_shared<ServerListState>());
        window->sites()->attach(workspace, std::make_shared<SiteListState>());
        window->tableImport()->attach(workspace, &chooser, std::make_shared<ServerImportState>(),
                                      std::make_shared<SiteImportState>());
        window->collection()->attach(workspace, &chooser);
    }
    std::filesystem::path write(const char* name, const std::string& bytes)
    {
        const auto path = tmp.path() / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The import dialog's mapping rows once the file is loaded.
    QList<ImportColumnRow> mapping_rows()
    {
        TableImportController* im = window->tableImport();
        im->openServerImport();
        // Only the first column carries controls, in its header and in its value; the second is
        // plain. The test can therefore expect the marks somewhere in the rows, but not in each
        // row.
        const auto path = write("servers.csv", "Host" + kControls + ",IP\nweb" + kControls + ",192.0.2.1\n");
        im->loadImportFile(QString::fromStdString(path.string()));
        // Loading goes on after the call returns. The wait keeps the event loop running until the
        // import is no longer busy, for at most 20 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !im->importBusy(); }, 20000));
        return im->importMappingRows().rows();
    }
    // The host collection review once the file is read.
    CollectionController* collection()
    {
        // The answer must be set before the import, which asks the chooser for its file. Controls
        // stand in the host name, the service name and the version, so both the server's text and
        // the service's text have something to replace.
        chooser.answer = write("host.json", R"({"schema":1,"hostname":"web)" + kControls
                                                + R"(","os":"linux","address":"10.0.0.5",)"
                                                  R"("collected_at":"2025-03-01T08:00:00Z","services":[{"name":"nginx)"
                                                + kControls + R"(","port":443,"protocol":"TCP","version":"1.24)"
                                                + kControls + R"(","bind":"0.0.0.0"}]})");
        window->collection()->importHostCollection();
        // The review is expected to be open as soon as the call returns, so there is no wait here.
        EXPECT_TRUE(window->collection()->collectionReviewOpen());
        return window->collection();
    }

    std::unique_ptr<AppWindowInterface> window = new_app_window();
    WorkspaceDb workspace;
    test::FakeFileChooser chooser;
    test::TempDir tmp;
};

}  // namespace

TEST_F(OutsideTexts, EveryWindowListShowsBidirectionalControlsAsAMark)
{
    struct Case {
        const char* list;
        // Takes the fixture as an argument, so the table's lambdas need no captures and run only
        // when their case is reached.
        std::function<QStringList(OutsideTexts&)> shown;
    };
    const Case cases[] = {
        {"import mapping headers",
         [](OutsideTexts& t) {
             QStringList texts;
             for (const auto& row : t.mapping_rows())
                 texts.append(row.header);
             return texts;
         }},
        {"import mapping samples",
         [](OutsideTexts& t) {
             QStringList texts;
             for (const auto& row : t.mapping_rows())
                 texts.append(row.sample);
             return texts;
         }},
        {"host collection review of the server",
         [](OutsideTexts& t) { return QStringList{t.collection()->collectionReviewText()}; }},
        {"host collection review of a service",
         [](OutsideTexts& t) {
             CollectionController* c = t.collection();
             // The index is set first and the item shown afterwards; the text read next then
             // belongs to the service instead of the server.
             c->setCollectionItemIndex(1);
             c->showCollectionItem();
             return QStringList{c->collectionReviewText()};
         }},
    };
    // U+FFFD is the visible mark. Eleven in a row prove that each control was replaced one for
    // one, neither removed nor merged into a single mark.
    const QString mark(QChar::ReplacementCharacter);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const QStringList texts = c.shown(*this);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(texts.isEmpty());
        // The outside text reached the list, each control as the mark.
        EXPECT_TRUE(texts.join('\n').contains(QString(11, mark[0]))) << texts.join('\n').toStdString();
        // Finding the marks is not enough: a text could hold them and still keep a raw control
        // elsewhere, so each text is searched on its own.
        for (const QString& text : texts)
            EXPECT_FALSE(has_control(text)) << text.toStdString();
    }
}
