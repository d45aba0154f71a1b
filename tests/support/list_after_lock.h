#pragma once

// A stored change whose list another program's lock kept from being read
// again (taken right after the change's commit): the change says it was
// stored, the list keeps what it showed, a tick of the change check while
// the lock holds keeps it too, and the first tick after the lock goes shows
// what is stored.

#include <gtest/gtest.h>

#include <QStringList>

#include <filesystem>
#include <functional>

#include "support/fakes.h"
#include "support/lock_after_commit.h"

namespace pelvo::test {

inline void expect_list_follows_the_store(sqlite3* db, const std::filesystem::path& file, AppWindowInterface& w,
                                          const std::function<void()>& change,
                                          const std::function<QStringList()>& shown,
                                          const std::function<void()>& tick, const QStringList& stored)
{
    const QStringList before = shown();
    LockAfterCommit lock(db, file);
    change();
    ASSERT_TRUE(lock.locked());
    ASSERT_TRUE(status_text(w).find("could not be read again") != std::string::npos) << status_text(w);
    EXPECT_EQ(shown(), before);
    tick();
    EXPECT_EQ(shown(), before);
    lock.release();
    tick();
    EXPECT_EQ(shown(), stored);
}

}  // namespace pelvo::test
