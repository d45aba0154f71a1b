/*
 * Checks rules that the window's controllers keep by themselves, with no page and no stored data
 * set up. Each test builds its own window with new_app_window, takes one controller from it,
 * brings it into a state through its setters and reads the properties back. The rules tie
 * properties together: an edit withdraws a permission, a new column width marks the layout as
 * changed, and a form that is reset or opened overwrites what was left in it.
 */
#include <gtest/gtest.h>

#include "main/window/app_window.h"

using namespace pelvo;

TEST(WindowRules, EditingWhatIsCheckedRevokesThePermission)
{
    auto w = new_app_window();
    auto* check = w->portCheck();
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"ports", [&] { check->setPortCheckPorts("443"); }},
        {"profile", [&] { check->setPortCheckProfile(2); }},
        {"targets", [&] { check->setPortCheckTargets("192.0.2.7"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Granted anew for each case, since the edit before has just revoked it. Without this line
        // the second and third cases would pass even if their setters revoked nothing.
        check->setPortCheckPermission(true);
        c.edit();
        EXPECT_FALSE(check->portCheckPermission());
    }
    // Writing a field's current value is no edit.
    check->setPortCheckPermission(true);
    check->setPortCheckTargets("192.0.2.7");
    EXPECT_TRUE(check->portCheckPermission());
}

TEST(WindowRules, ADirectoryLayoutChangeWaitsForSaving)
{
    auto w = new_app_window();
    auto* dir = w->directory();
    EXPECT_FALSE(dir->directoryLayoutDirty());
    auto widths = dir->directoryColumnWidths();
    widths[0] = 240;
    dir->setDirectoryColumnWidths(widths);
    EXPECT_TRUE(dir->directoryLayoutDirty());

    // Clears the mark first, so the true read below can only come from the flag's setter.
    dir->setDirectoryLayoutDirty(false);
    dir->setDirectoryLayoutFlag(false);
    EXPECT_TRUE(dir->directoryLayoutDirty());
}

TEST(WindowRules, ResetEndpointFormClearsTheForm)
{
    auto w = new_app_window();
    auto* p = w->ports();
    // Each field gets a value other than its cleared one (0, Unspecified or empty), so a field
    // that the reset skipped would show.
    p->setEditingEndpointId(12);
    p->setEndpointPort("8443");
    p->setEndpointTransport(PortsController::Udp);
    p->setEndpointProtocol("HTTPS");
    p->setEndpointPurpose("admin");
    p->setPortsDialogMessage("kept");
    p->resetEndpointForm();
    EXPECT_EQ(p->editingEndpointId(), 0);
    EXPECT_EQ(p->endpointTransport(), PortsController::Unspecified);
    EXPECT_TRUE(p->endpointPort().isEmpty());
    EXPECT_TRUE(p->endpointProtocol().isEmpty());
    EXPECT_TRUE(p->endpointPurpose().isEmpty());
    // The dialog's message goes with the form it was about.
    EXPECT_EQ(p->portsDialogMessage(), "");
}

TEST(WindowRules, OpenServerImportPresetsAServerImport)
{
    auto w = new_app_window();
    auto* im = w->tableImport();
    // What an earlier site import may leave behind. Opening a server import overwrites the first
    // four of these; the file path is the one that stays.
    im->setImportSites(true);
    im->setImportFileLoaded(true);
    im->setImportMessage("old error");
    im->setImportDefaultName("x");
    im->setImportFilePath("/tmp/servers.csv");
    im->openServerImport();
    EXPECT_FALSE(im->importSites());
    EXPECT_FALSE(im->importFileLoaded());
    EXPECT_TRUE(im->importMessage().isEmpty());
    EXPECT_TRUE(im->importDefaultName().isEmpty());
    EXPECT_EQ(im->importDefaultTags(), "imported");
    EXPECT_EQ(im->importDefaultEnvironment(), "Production");
    EXPECT_EQ(im->importDefaultStatus(), "Active");
    EXPECT_EQ(im->importFilePath(), "/tmp/servers.csv");
    EXPECT_TRUE(im->importDialogOpen());
}

TEST(WindowRules, OpenSiteImportPresetsASiteImport)
{
    auto w = new_app_window();
    auto* im = w->tableImport();
    im->setImportFileLoaded(true);
    im->setImportDefaultTags("imported");
    im->setImportDefaultIpAddress("192.0.2.9");
    im->openSiteImport();
    EXPECT_TRUE(im->importSites());
    EXPECT_FALSE(im->importFileLoaded());
    EXPECT_TRUE(im->importDefaultTags().isEmpty());
    // Lower case for sites, but Production for servers: each import has to set its own word and
    // cannot rely on the other's.
    EXPECT_EQ(im->importDefaultEnvironment(), "production");
    EXPECT_EQ(im->importDefaultStatus(), "Active");
    EXPECT_TRUE(im->importDefaultIpAddress().isEmpty());
    EXPECT_TRUE(im->importDialogOpen());
    // A server import right after gets the server presets back.
    im->openServerImport();
    EXPECT_EQ(im->importDefaultEnvironment(), "Production");
    EXPECT_EQ(im->importDefaultTags(), "imported");
}
