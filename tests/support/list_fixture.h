/*
 * Gives each test a window whose server and site lists are attached to one shared workspace, in
 * memory unless the test switches to a file. Rows are added straight to the database and read back
 * as ids from the window's lists, so a test can compare what is stored with what is shown. The
 * adding helpers do not refresh the window themselves.
 */
#pragma once

// A window wired to a migrated in-memory workspace, with helpers that add
// servers and sites through storage.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <filesystem>

#include "storage/servers.h"
#include "storage/sites.h"
#include "storage/workspace.h"
#include "support/fakes.h"
#include "support/settings_db.h"

namespace pelvo::test {

class ListFixture : public ::testing::Test {
protected:
    ListFixture()
    {
        window->servers()->attach(workspace, server_state);
        window->sites()->attach(workspace, site_state);
    }

    // The workspace in a file of `dir`, which another program can lock.
    void use_workspace_file(const std::filesystem::path& dir)
    {
        auto ws = open_workspace_in(dir);
        ASSERT_TRUE(ws.has_value()) << ws.error().debug();
        // The window's lists were attached to the in-memory workspace by the constructor, so both
        // are attached again to this one, with the same state objects. Rows added earlier stay
        // behind in the old workspace.
        workspace = std::make_shared<Workspace>(std::move(*ws));
        window->servers()->attach(workspace, server_state);
        window->sites()->attach(workspace, site_state);
    }

    AppWindowInterface& w() { return *window; }
    // Looked up at each call because `use_workspace_file` replaces the workspace; a pointer kept
    // from before that belongs to the old one.
    sqlite3* db() { return workspace->db(); }

    std::int64_t add_server(std::string name, std::vector<std::string> tags = {}, std::string ip = "10.0.0.1")
    {
        ServerInput in{.name = std::move(name),
                       .tags = std::move(tags),
                       .ip_address = std::move(ip),
                       .ports = "22",
                       .environment = "production",
                       .status = "active",
                       .purpose = ""};
        auto id = save_server(db(), false, 0, in, std::nullopt);
        // A failed save marks the test as failed but lets it go on, with 0 returned in place of an
        // id.
        EXPECT_TRUE(id.has_value()) << (id ? "" : id.error().debug());
        return id.value_or(0);
    }

    std::int64_t add_site(std::string name, std::string url = "https://example.org", std::vector<std::string> tags = {})
    {
        SiteInput in{.name = std::move(name),
                     .url = std::move(url),
                     .environment = "production",
                     .status = "active",
                     .purpose = "",
                     .tags = std::move(tags)};
        auto id = save_site(db(), false, 0, in);
        EXPECT_TRUE(id.has_value()) << (id ? "" : id.error().debug());
        return id.value_or(0);
    }

    // The ids keep the order of the rows in the list, so a comparison covers sorting as well as
    // which rows are shown.
    std::vector<int> server_ids()
    {
        std::vector<int> ids;
        for (const auto& r : w().servers()->serverRows().rows())
            ids.push_back(r.id);
        return ids;
    }

    std::vector<int> site_ids()
    {
        std::vector<int> ids;
        for (const auto& r : w().sites()->siteRows().rows())
            ids.push_back(r.id);
        return ids;
    }

    // Members are built in this order, so all four exist when the constructor attaches them, and
    // the window is destroyed before this handle to the workspace.
    WorkspaceDb workspace = std::make_shared<Workspace>(memory_workspace());
    std::unique_ptr<AppWindowInterface> window = new_app_window();
    std::shared_ptr<ServerListState> server_state = std::make_shared<ServerListState>();
    std::shared_ptr<SiteListState> site_state = std::make_shared<SiteListState>();
};

}  // namespace pelvo::test
