#pragma once

// An in-memory workspace at the current schema per test, with helpers that
// insert resources straight into their tables and read rows back as text.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "storage/workspace.h"

namespace pelvo::topotest {

using Rows = std::vector<std::string>;

class Topology : public ::testing::Test {
protected:
    void SetUp() override;
    [[nodiscard]] sqlite3* db() const { return m_ws.db(); }

    // Every row as its columns joined with '|' (NULL reads "NULL").
    Rows rows(const std::string& sql);
    std::string one(const std::string& sql);
    void run(const std::string& sql);

    std::int64_t add_business(const std::string& name, bool hidden = false);
    std::int64_t add_server(const std::string& name, const std::string& ip = "10.0.0.1", bool hidden = false);
    // A service (kind 0) or domain (kind 1) with these `Details` fields.
    std::int64_t add_record(int kind, const std::string& name, bool hidden = false, const std::string& parent = "",
                            const std::string& protocol = "", const std::string& ports = "",
                            const std::string& cdn = "");
    void add_host(std::int64_t record, std::int64_t server);

    // The link and inventory tables, for "nothing changed" checks.
    std::string state();

    Workspace m_ws;
};

}  // namespace pelvo::topotest
