// Backups that must not be trusted or must not be readable by others: a file
// whose index disagrees with its table, and a backup written over a file
// that others could read.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "support/restore_steps.h"
#include "schema_fixture.h"
#include "storage/backup.h"
#include "storage/restore.h"
#include "support/temp_dir.h"
#include "support/file_mode.h"

namespace fs = std::filesystem;
using namespace pelvo;
using namespace pelvo::test;

namespace {

constexpr const char* kMarker = "Marker-site-key";

// Changes one byte of `text` inside database page `page` of `file`.
void change_byte_on_page(const fs::path& file, std::int64_t page, std::int64_t page_size, const std::string& text)
{
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(io.is_open());
    std::string bytes(static_cast<std::size_t>(page_size), '\0');
    const auto offset = static_cast<std::streamoff>((page - 1) * page_size);
    io.seekg(offset);
    io.read(bytes.data(), page_size);
    const auto at = bytes.find(text);
    ASSERT_NE(at, std::string::npos) << "no key on page " << page;
    ASSERT_EQ(bytes.find(text, at + 1), std::string::npos) << "key twice on page " << page;
    io.seekp(offset + static_cast<std::streamoff>(at));
    io.put('N');  // "Marker..." becomes "Narker...": same length, same order
}

class BackupTrust : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_tmp.path() / "data");
        m_ws = Workspace{m_tmp.path() / "data" / "pelvo.db", file_database_at(m_tmp.path() / "data", 25)};
        run_sql(m_ws.db(), std::string("INSERT INTO sites(name, url) VALUES ('") + kMarker +
                               "', 'https://a.example');");
    }

    // A backup whose site-name index holds a key its table row does not
    // have: only the integrity check can tell.
    fs::path damaged_backup()
    {
        const fs::path file = m_tmp.path() / "elsewhere" / "damaged.db";
        EXPECT_TRUE(backup_database_to_file(m_ws, file).has_value());
        std::int64_t page = 0;
        std::int64_t page_size = 0;
        {
            auto copy = open_database_file(file);
            EXPECT_TRUE(copy.has_value());
            page = count_rows(copy->get(), "SELECT rootpage FROM sqlite_schema WHERE name = 'sites_name_idx'");
            page_size = count_rows(copy->get(), "PRAGMA page_size");
            // One entry: the root page is the leaf that holds the key.
            EXPECT_EQ(count_rows(copy->get(), "SELECT count(*) FROM sites"), 1);
        }
        change_byte_on_page(file, page, page_size, kMarker);
        return file;
    }

    TempDir m_tmp;
    Workspace m_ws;
};

}  // namespace

TEST_F(BackupTrust, IndexDamageFailsTheIntegrityCheck)
{
    const fs::path file = damaged_backup();
    {
        // The damage is there, and nothing but the integrity check sees it.
        auto copy = open_database_file(file);
        ASSERT_TRUE(copy.has_value());
        EXPECT_NE(read_text(copy->get(), "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(read_text(copy->get(), "SELECT name FROM sites NOT INDEXED"), kMarker);
        EXPECT_EQ(count_rows(copy->get(), "SELECT count(*) FROM pragma_foreign_key_check"), 0);
    }
    const std::string refused = "Backup database is invalid: Backup database integrity check failed";

    auto validated = test::check_backup(file);
    ASSERT_FALSE(validated.has_value());
    EXPECT_EQ(validated.error().kind, ErrorKind::InvalidBackup);
    EXPECT_EQ(validated.error().message(), refused);

    // Restoring it is refused and the live content stays.
    run_sql(m_ws.db(), "INSERT INTO sites(name, url) VALUES ('Live only', 'https://b.example');");
    auto restored = test::restore_from(m_ws, file);
    ASSERT_FALSE(restored.has_value());
    EXPECT_EQ(restored.error().message(), refused);
    EXPECT_EQ(read_texts(m_ws.db(), "SELECT name FROM sites ORDER BY id"),
              (std::vector<std::string>{kMarker, "Live only"}));
}

TEST_F(BackupTrust, CopiesOverReadableFilesBecomePrivate)
{
    const fs::path full = m_tmp.path() / "shared" / "pelvo-full-backup.db";
    const fs::path recovery = m_tmp.path() / "data" / "backups" / "pre-restore.db";
    for (const fs::path& p : {full, recovery}) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "";
        ASSERT_EQ(::chmod(p.c_str(), 0644), 0);
        ASSERT_EQ(mode_of(p), 0644u);
    }

    ASSERT_TRUE(backup_database_to_file(m_ws, full).has_value());
    ASSERT_TRUE(copy_database_for_recovery(m_ws, kRecoveryPointName).has_value());
    for (const fs::path& p : {full, recovery}) {
        SCOPED_TRACE(p.string());
        EXPECT_EQ(mode_of(p), 0600u);
        auto copy = open_database_file(p);
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ(read_text(copy->get(), "SELECT name FROM sites"), kMarker);
    }
}
