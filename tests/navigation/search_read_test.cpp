// The global search opened on a page that has not read the inventory reads
// it on a worker: the count line says it is searching until the read comes,
// what was typed meanwhile is what is searched, and a change written while
// the worker read is in the results.

#include <gtest/gtest.h>

#include <QTest>

#include <functional>

#include "main/navigation/pages.h"
#include "main/shell/window_shell.h"
#include "storage/servers.h"
#include "storage/workspace.h"
#include "storage/workspace_page.h"
#include "support/other_program.h"
#include "support/posted_result.h"
#include "support/session_fixture.h"

using namespace pelvo;
using pelvo::test::BeforeThePostedResult;
using pelvo::test::SessionTest;

namespace {

ServerInput searched_server(std::string name, std::string ip)
{
    return {.name = std::move(name), .tags = {"prod"}, .ip_address = std::move(ip), .ports = "22",
            .environment = "production", .status = "active", .purpose = ""};
}

class SearchRead : public SessionTest {
protected:
    // Two servers with the SSH service their port proposes, restored on the
    // servers page, which lists servers of its own and leaves the shared
    // inventory unread.
    void start_on_servers()
    {
        session.reset();
        std::filesystem::remove_all(m_dir.path() / "data");
        Workspace ws = open_fresh();
        ASSERT_TRUE(save_server(ws.db(), false, 0, searched_server("web-1", "10.0.0.1"), std::nullopt));
        ASSERT_TRUE(save_server(ws.db(), false, 0, searched_server("web-2", "10.0.0.2"), std::nullopt));
        ASSERT_TRUE(save_workspace_page(ws.db(), Pages::Servers));
        start(std::move(ws));
        shell.setApp(&window());
    }
    SearchController& search() { return *window().search(); }
    QString summary() { return search().referenceSearchSummary(); }
    bool searching() { return summary() == QString::fromUtf16(SearchController::kSearchingText); }
    bool wait_results()
    {
        return QTest::qWaitFor([&] { return !searching(); }, 20000);
    }
    QStringList titles()
    {
        QStringList out;
        for (const auto& row : search().referenceSearchRows().rows())
            out.append(row.title);
        return out;
    }
    // What the refresh timer does once typing pauses.
    void type(const QString& text)
    {
        search().searchQueryEdited(text);
        window().directory()->setDirectoryRefreshPending(false);
        window().directory()->refreshAssetDirectory();
    }

    WindowShell shell;
};

}  // namespace

TEST_F(SearchRead, TheSearchSaysItIsSearchingUntilTheWorkersReadComes)
{
    start_on_servers();
    shell.openSearch();
    EXPECT_TRUE(search().searchOpen());
    EXPECT_TRUE(searching());
    EXPECT_EQ(search().referenceSearchRows().size(), 0);

    ASSERT_TRUE(wait_results());
    EXPECT_EQ(summary(), "4 results");
    EXPECT_EQ(titles(), QStringList({"web-1", "web-1 - SSH", "web-2", "web-2 - SSH"}));
    EXPECT_EQ(window().directory()->directoryError(), "");

    // Opened again with nothing written: the read is at hand.
    search().setSearchOpen(false);
    shell.openSearch();
    EXPECT_EQ(summary(), "4 results");
}

TEST_F(SearchRead, WhatIsTypedWhileTheReadRunsIsSearched)
{
    // What the user does before the read comes, after typing.
    enum class Then { Waits, Returns, ReturnsAndCloses };
    struct Case {
        const char* name;
        Then then;
    };
    for (const Case c : {Case{"typed", Then::Waits}, Case{"typed and returned", Then::Returns},
                         Case{"returned and closed", Then::ReturnsAndCloses}}) {
        SCOPED_TRACE(c.name);
        start_on_servers();
        shell.openSearch();
        ASSERT_TRUE(searching());
        // The refresh after typing waits for the same read.
        type("web-2");
        EXPECT_TRUE(searching());
        if (c.then != Then::Waits) {
            // Return opens the top result of the text as it stands once the
            // read comes; the window does not wait for it meanwhile.
            search().openSelectedSearchResult();
            EXPECT_TRUE(search().searchOpen());
            EXPECT_TRUE(searching());
        }
        if (c.then == Then::ReturnsAndCloses)
            search().setSearchOpen(false);
        if (c.then == Then::Returns) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !search().searchOpen(); }, 20000));
            EXPECT_EQ(window().directory()->assetDetailTitle(), "web-2");
            EXPECT_EQ(summary(), "2 results");
            continue;
        }
        // Opened (again): the read comes, and nothing opens by itself.
        shell.openSearch();
        ASSERT_TRUE(wait_results());
        EXPECT_EQ(summary(), "2 results");
        EXPECT_EQ(titles(), QStringList({"web-2", "web-2 - SSH"}));
        EXPECT_TRUE(search().searchOpen());
        EXPECT_EQ(window().directory()->assetDetailTitle(), "");
    }
}

// A query typed while the search waits for a read shows none of the rows
// found for the query before: only what the read finds for it.
TEST_F(SearchRead, WhileItReadsTheSearchShowsNoResultsOfTheQueryBefore)
{
    start_on_servers();
    shell.openSearch();
    ASSERT_TRUE(wait_results());
    type("web-1");
    ASSERT_EQ(titles(), QStringList({"web-1", "web-1 - SSH"}));
    // Another program's write: the search's share is read again on a worker.
    auto other = open_database_file(session->cells.workspace->path.value());
    ASSERT_TRUE(other.has_value());
    ASSERT_TRUE(apply_connection_settings(other->get()).has_value());
    ASSERT_TRUE(save_server(other->get(), false, 0, searched_server("web-3", "10.0.0.3"), std::nullopt));
    type("web-2");
    ASSERT_TRUE(searching());
    EXPECT_EQ(titles(), QStringList());
    ASSERT_TRUE(wait_results());
    EXPECT_EQ(titles(), QStringList({"web-2", "web-2 - SSH"}));
}

// The search opened while a page's read runs reads for itself, which gives
// the page's read up: that read, handled after, is not taken for the
// search's, and Return pressed meanwhile opens the top result once the
// search's own read comes.
TEST_F(SearchRead, AReturnWhileAPageReadsOpensTheTopResultWithTheSearchsRead)
{
    start_on_servers();
    window().navigation()->openPage(Pages::Services);
    ASSERT_TRUE(window().navigation()->pageLoading());
    // The page's read has come back, and is not handled yet.
    BeforeThePostedResult meanwhile([&] {
        shell.openSearch();
        type("web-2");
        search().openSelectedSearchResult();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return meanwhile.ran(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !search().searchOpen(); }, 20000));
    EXPECT_EQ(window().directory()->assetDetailTitle(), "web-2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window().navigation()->pageLoading(); }, 20000));
    EXPECT_EQ(window().records()->recordGridRows().size(), 2);
}

TEST_F(SearchRead, AChangeWrittenWhileTheWorkerReadIsInTheResults)
{
    struct Case {
        const char* name;
        std::function<void(sqlite3*, const std::filesystem::path&)> write;
    };
    const auto add = [](sqlite3* db) {
        ASSERT_TRUE(save_server(db, false, 0, searched_server("web-3", "10.0.0.3"), std::nullopt));
    };
    const Case cases[] = {
        {"on the window's connection", [&](sqlite3* db, const std::filesystem::path&) { add(db); }},
        // As a page that lists the inventory does: the summaries built
        // meanwhile are of the read before.
        {"on the window's connection, which reads the inventory again",
         [&](sqlite3* db, const std::filesystem::path&) {
             add(db);
             ASSERT_TRUE(window().inventoryCache().refresh(db, DirectoryController::kInventoryNeeds));
         }},
        {"on another connection",
         [&](sqlite3*, const std::filesystem::path& file) {
             auto other = test::other_program_connection(file);
             ASSERT_TRUE(other.has_value());
             add(other->get());
         }},
    };
    for (const Case& c : cases) {
        for (const bool read_before : {false, true}) {
            SCOPED_TRACE(c.name);
            // The window has read the inventory (as another page that lists it
            // does) but not the directory's summaries: the worker builds them.
            SCOPED_TRACE(read_before ? "inventory read before" : "inventory unread");
            start_on_servers();
            if (read_before) {
                ASSERT_TRUE(window().inventoryCache().refresh(db(), DirectoryController::kInventoryNeeds));
            }
            const std::filesystem::path file = session->cells.workspace->path.value();
            shell.openSearch();
            ASSERT_TRUE(searching());
            // Written after the worker read, before the window takes its read.
            BeforeThePostedResult write([&] { c.write(db(), file); });
            ASSERT_TRUE(wait_results());
            ASSERT_TRUE(write.ran());
            EXPECT_EQ(summary(), "6 results");
            EXPECT_EQ(titles().last(), "web-3 - SSH");
            // And it stays: opened again, the search reads nothing.
            search().setSearchOpen(false);
            shell.openSearch();
            EXPECT_EQ(summary(), "6 results");
        }
    }
}

// Once start-up is done the window reads the search's share ahead: a search
// opened after that read has its results at once, one opened while it runs
// takes that read (its results come with it, no second read), and a change
// written meanwhile drops the read and the search reads again.
TEST_F(SearchRead, TheReadAheadServesTheFirstSearch)
{
    enum class Open { After, While, AfterAWrite };
    struct Case {
        const char* name;
        Open open;
    };
    for (const Case c : {Case{"opened after the read", Open::After}, Case{"opened while it runs", Open::While},
                         Case{"a write before it is taken", Open::AfterAWrite}}) {
        SCOPED_TRACE(c.name);
        start_on_servers();
        window().navigation()->readInventoryAhead();
        const auto current = [&] {
            auto now = window().inventoryCache().current(db(), DirectoryController::kInventoryNeeds);
            return now && *now;
        };
        BeforeThePostedResult meanwhile([&] {
            if (c.open == Open::While) {
                shell.openSearch();
                EXPECT_TRUE(searching());
            }
            if (c.open == Open::AfterAWrite) {
                ASSERT_TRUE(save_server(db(), false, 0, searched_server("web-3", "10.0.0.3"), std::nullopt));
            }
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return meanwhile.ran(); }, 20000));
        switch (c.open) {
        case Open::After:
            ASSERT_TRUE(current());
            shell.openSearch();
            EXPECT_EQ(summary(), "4 results");
            break;
        case Open::While:
            // Handled with the read's result, not a later one's.
            EXPECT_EQ(summary(), "4 results");
            break;
        case Open::AfterAWrite:
            EXPECT_FALSE(current());
            shell.openSearch();
            EXPECT_TRUE(searching());
            ASSERT_TRUE(wait_results());
            EXPECT_EQ(summary(), "6 results");
            break;
        }
        EXPECT_EQ(window().directory()->directoryError(), "");
    }
}
