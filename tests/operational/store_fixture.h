#pragma once

// A fresh in-memory workspace at the current schema per test, with small
// helpers to seed rows and read them back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "storage/workspace.h"

namespace pelvo::optest {

using Rows = std::vector<std::string>;

class Store : public ::testing::Test {
protected:
    void SetUp() override;
    [[nodiscard]] sqlite3* db() const { return m_ws.db(); }

    // Every row as its columns joined with '|' (NULL reads "NULL").
    Rows rows(const std::string& sql);
    std::string one(const std::string& sql);
    std::int64_t count(const std::string& sql);
    void run(const std::string& sql);

    // A server row with the given ports; returns its id.
    std::int64_t add_server(const std::string& name, const std::string& ip, const std::string& ports = "22");
    // A service (kind 0) or domain (kind 1) row straight into the table.
    std::int64_t add_record(int kind, const std::string& name, bool hidden = false, const std::string& extra = "");

    // Everything a refused save must leave as it was.
    std::string snapshot();

    Workspace m_ws;
};

}  // namespace pelvo::optest
