// An owner's read on a worker, held up by another program's lock: what it
// hands the owner when the lock goes, after the owner gave it up, read here
// meanwhile or started a newer one; and its thread joined once it came.

#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main/window/app_window.h"
#include "main/window/read_elsewhere.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "support/temp_dir.h"

using namespace pelvo;

namespace {

// The cycle under test, found again through the window as an owner's is.
ReadElsewhere* g_owner = nullptr;

struct Came {
    std::string name;  // what the read read, or its error
    bool superseded = false;
};

class ReadElsewhereTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A file of one table: the cycle needs no workspace schema.
        const auto file = m_dir.path() / kDatabaseFileName;
        // The window's connection meets the other program's lock at once; the
        // other program waits for the window's.
        for (Workspace* ws : {m_ui.get(), &m_other}) {
            auto conn = open_database_file(file, ws == &m_other ? db::LockWait::BusyTimeout : db::LockWait::Never);
            ASSERT_TRUE(conn.has_value()) << conn.error().debug();
            ws->path = file;
            ws->connection = std::move(*conn);
            ASSERT_TRUE(apply_connection_settings(ws->db()).has_value());
        }
        ASSERT_TRUE(db::exec(m_ui->db(), "CREATE TABLE names(name TEXT)"));
        g_owner = &m_owner;
    }
    void TearDown() override { g_owner = nullptr; }

    // Starts a read of the names the table holds when the lock lets it.
    void start(const std::string& tag)
    {
        auto started = m_owner.start<std::string>(
            m_ui,
            [tag](sqlite3* db, const db::ReadStamp&) -> Result<std::string> {
                auto name = db::query_text(db, "SELECT group_concat(name) FROM names");
                if (!name)
                    return fail(name.error());
                return tag + ":" + name->value_or("");
            },
            [this](AppWindowInterface&, CameElsewhere<std::string>& came) {
                m_came.push_back({came.read ? *came.read : came.read.error().message(), came.superseded});
            });
        ASSERT_TRUE(started && *started);
    }

    void lock()
    {
        ASSERT_TRUE(db::exec(m_other.db(), "BEGIN EXCLUSIVE"));
        ASSERT_TRUE(db::exec(m_other.db(), "INSERT INTO names VALUES('other')"));
    }
    void release() { ASSERT_TRUE(db::exec(m_other.db(), "COMMIT")); }

    test::TempDir m_dir;
    std::unique_ptr<AppWindowInterface> m_window = new_app_window();
    WorkspaceDb m_ui = std::make_shared<Workspace>();
    Workspace m_other;
    ReadElsewhere m_owner{*m_window, [](AppWindowInterface&) -> ReadElsewhere& { return *g_owner; }};
    std::vector<Came> m_came;
};

}  // namespace

// What the owner does meanwhile decides whether what comes stands.
TEST_F(ReadElsewhereTest, AReadHeldUpByALockStandsOnlyIfTheOwnerStillWantsIt)
{
    const struct {
        const char* what;
        std::function<void(ReadElsewhere&)> meanwhile;
        bool superseded;
        const char* read;  // what the worker's read brought, once the lock went; any when given up
    } cases[] = {
        {"nothing", [](ReadElsewhere&) {}, false, "first:other"},
        {"gave it up", [](ReadElsewhere& r) { r.stop(); }, true, nullptr},
        {"read here", [](ReadElsewhere& r) { r.readHere(); }, true, "first:other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_came.clear();
        lock();
        start("first");
        const ReadTicket first = m_owner.lastStarted();
        EXPECT_TRUE(m_owner.coming(first));
        c.meanwhile(m_owner);
        release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_came.empty(); }, 20000));
        if (c.read)
            EXPECT_EQ(m_came.front().name, c.read);
        EXPECT_EQ(m_came.front().superseded, c.superseded);
        EXPECT_FALSE(m_owner.coming(first));
        // Its thread was joined as it came.
        EXPECT_TRUE(m_owner.idle());
        ASSERT_TRUE(db::exec(m_ui->db(), "DELETE FROM names"));
    }
}

// A newer read replaces the older: only the newer is handed on, and the
// older is no longer the one to come.
TEST_F(ReadElsewhereTest, ANewerReadIsTheOnlyOneHandedOn)
{
    lock();
    start("older");
    const ReadTicket older = m_owner.lastStarted();
    start("newer");
    const ReadTicket newer = m_owner.lastStarted();
    EXPECT_FALSE(m_owner.coming(older));
    EXPECT_TRUE(m_owner.coming(newer));
    release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_came.empty() && m_owner.idle(); }, 20000));
    ASSERT_EQ(m_came.size(), 1u);
    EXPECT_EQ(m_came.front().name, "newer:other");
    EXPECT_FALSE(m_came.front().superseded);
    EXPECT_FALSE(m_owner.coming(newer));
    EXPECT_FALSE(m_owner.coming(ReadTicket{}));
}
