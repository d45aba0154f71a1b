/*
 * Tests the handover export, from the list of business scopes and the parsing of a picked id to
 * the creation of the Markdown file. The scope tests seed a workspace database through the
 * fixture, while the file tests write into temporary folders. Two of the file tests change state
 * of the whole process (umask, file size limit, SIGXFSZ handler) and put it back before they check
 * results.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>

#include "support/temp_dir.h"
#include "workspace/handover_review.h"
#include "workspace_fixture.h"
#include "support/file_mode.h"

namespace fs = std::filesystem;
using pelvo::test::bytes_of;
using namespace pelvo;
using namespace pelvo::test;
using namespace pelvo::wstest;

namespace {

// Makes writes past `bytes` fail with EFBIG for the lifetime of the guard.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // The default action of SIGXFSZ ends the process; with the signal ignored, the write
        // returns an error instead.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        // The hard limit stays as it was, because an unprivileged process cannot raise it again
        // once lowered.
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the handler, so a default handler is not in force while the low
    // limit still holds.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

class HandoverChoices : public WorkspaceDbTest {};

}  // namespace

TEST_F(HandoverChoices, ActiveBusinessesByNameThenId)
{
    add_business("beta");
    const auto alpha = add_business("Alpha");
    add_business("alpha2");
    // This name equals the label of the fixed first entry, so the labels cannot tell the two apart
    // and the ids are checked as well.
    const auto same = add_business("All visible assets");
    run("INSERT INTO businesses(name, archived_at) VALUES('Zed', CURRENT_TIMESTAMP);");
    const auto choices = load_handover_scope_choices(db());
    EXPECT_EQ(choices.labels,
              (std::vector<std::string>{"All visible assets", "All visible assets", "Alpha", "alpha2", "beta"}));
    ASSERT_EQ(choices.ids.size(), 5u);
    EXPECT_EQ(choices.ids[0], "");
    EXPECT_EQ(choices.ids[1], std::to_string(same));
    EXPECT_EQ(choices.ids[2], std::to_string(alpha));
}

TEST_F(HandoverChoices, AFailedReadLeavesTheFirstEntry)
{
    run("DROP TABLE businesses;");
    const auto choices = load_handover_scope_choices(db());
    EXPECT_EQ(choices.labels, std::vector<std::string>{"All visible assets"});
    EXPECT_EQ(choices.ids, std::vector<std::string>{""});
}

TEST(HandoverBusinessIndex, PicksOnlyWholeDecimalIds)
{
    const std::vector<std::string> ids = {"", "7", "x", "+3", "99999999999999999999", "-9223372036854775808", "7 "};
    struct Case {
        int index;
        std::optional<std::int64_t> id;
    };
    // Index 3 reads "+3" as 3 and index 5 is the smallest 64-bit value. Index 4 overflows, since
    // the largest is 9223372036854775807, and index 6 fails on its trailing space. Indexes -1, 7
    // and 99 lie outside the seven ids.
    const Case cases[] = {{-1, {}}, {0, {}}, {1, 7}, {2, {}}, {3, 3}, {4, {}}, {5, INT64_MIN}, {6, {}}, {7, {}}, {99, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(handover_business_at(ids, c.index), c.id);
    }
}

TEST(HandoverTexts, GapSummaryKeepsItsWordingForAnyCount)
{
    EXPECT_EQ(handover_gap_summary_text(1),
              "1 assets have missing or older information. These are documentation checks, not outage alerts.");
    EXPECT_EQ(handover_gap_count_line(5, 12), "Showing 5 of 12 assets that need review.");
}

TEST(HandoverFile, NewFileHoldsExactlyTheTextPrivately)
{
    pelvo::test::TempDir tmp;
    const fs::path file = tmp.path() / "pelvo-handover.md";
    const std::string text = "# PELVO handover\n\nMüller\n";
    // With no umask the 0600 must come from the writer itself; under a mask of 077 a file created
    // as 0666 would pass too. The old mask returns before the first ASSERT, which may leave the
    // test.
    const mode_t old_mask = ::umask(0);
    auto r = write_new_document(file, text);
    ::umask(old_mask);
    ASSERT_TRUE(r.has_value()) << r.error().message();
    EXPECT_EQ(bytes_of(file), text);
    EXPECT_EQ(mode_of(file), 0600u);
}

TEST(HandoverFile, RefusalsNeverReplaceAFile)
{
    pelvo::test::TempDir tmp;
    const fs::path existing = tmp.path() / "existing.md";
    {
        std::ofstream(existing) << "keep me";
    }
    fs::create_symlink(existing, tmp.path() / "link.md");
    // A check that follows links finds nothing at this name, and a plain create would write
    // through it to nowhere.md, hence the last check below.
    fs::create_symlink(tmp.path() / "nowhere.md", tmp.path() / "dangling.md");
    struct Case {
        const char* name;
        fs::path path;
        const char* message;
    };
    const Case cases[] = {
        {"existing file", existing, "Choose a new filename: File exists"},
        {"link to a file", tmp.path() / "link.md", "Choose a new filename: File exists"},
        {"dangling link", tmp.path() / "dangling.md", "Choose a new filename: File exists"},
        {"missing folder", tmp.path() / "missing" / "a.md", "Choose a new filename: No such file or directory"},
        {"a folder", tmp.path(), "Choose a new filename: File exists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = write_new_document(c.path, "new text");
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), c.message);
    }
    EXPECT_EQ(bytes_of(existing), "keep me");
    EXPECT_FALSE(fs::exists(tmp.path() / "nowhere.md"));
}

TEST(HandoverFile, AFailedWriteRemovesTheFileItCreated)
{
    pelvo::test::TempDir tmp;
    const fs::path file = tmp.path() / "pelvo-handover.md";
    Status r;
    {
        // The 4096 bytes cannot fit in 16, so the write fails once the file is there. The guard
        // ends with this block, and the retry below runs under the old limit.
        FileSizeLimit limit(16);
        r = write_new_document(file, std::string(4096, 'x'));
    }
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().message(), "Choose a new filename: File too large");
    EXPECT_FALSE(fs::exists(file));
    // The name is free for the next try.
    EXPECT_TRUE(write_new_document(file, "ok").has_value());
}
