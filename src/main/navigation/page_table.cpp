/*
 * Keeps one constant row per page and answers questions about a page from that row. The predicates
 * that take a page number go through page_row, so a number without a row answers false instead of
 * failing. hidden_while_loading takes a row the caller has already found.
 */
#include "main/navigation/page_table.h"

#include <algorithm>
#include <array>

namespace pelvo {

namespace {

using enum Pages::Page;
using I = PageInventory;
using R = PageWorkerRead;
using L = PageLoad;

// page, component, feature, lists after the first frame, inventory, worker read, load, made in steps
constexpr std::string_view kAssets = "The overview and asset lists";
constexpr std::string_view kRecords = "The services and domains pages";
// The values are positional, in PageRow's field order, and the two bools are easily swapped
// unnoticed. Rows stand in ascending page number, but index and number part after Settings:
// Services is page 4 at index 3.
constexpr std::array kPages{
    PageRow{Servers, "servers/ServerListPage.qml", "The servers page", false, I::None, R::ServerList, L::ServerList,
            false},
    PageRow{Sites, "sites/SiteListPage.qml", "The bookmarks page", true, I::None, R::SiteList, L::SiteList, true},
    PageRow{Settings, "settings/SettingsPage.qml", "The settings page", false, I::None, R::None, L::None, true},
    PageRow{Services, "shell/RecordsPageHost.qml", kRecords, true, I::Services, R::Inventory, L::Records, true},
    PageRow{Domains, "shell/RecordsPageHost.qml", kRecords, true, I::Domains, R::Inventory, L::Records, true},
    PageRow{Businesses, "shell/MapPageHost.qml", "The businesses page", true, I::None, R::MapSnapshot, L::Map, true},
    PageRow{AssetMap, "shell/MapPageHost.qml", "The asset map", true, I::None, R::MapSnapshot, L::Map, true},
    PageRow{Overview, "shell/AssetsPageHost.qml", kAssets, true, I::Directory, R::Inventory, L::Overview, true},
    PageRow{Assets, "shell/AssetsPageHost.qml", kAssets, true, I::Directory, R::Inventory, L::Directory, true},
    PageRow{Projects, "work/ProjectsPanel.qml", "The projects page", false, I::None, R::None, L::None, false},
    PageRow{Operations, "work/OperationsPanel.qml", "The operations page", false, I::None, R::None, L::None, false},
    PageRow{Work, "work/WorkPage.qml", "The work page", true, I::None, R::WorkItems, L::Work, true},
    PageRow{Reminders, "shell/AssetsPageHost.qml", kAssets, true, I::Directory, R::Inventory, L::Directory, true},
};

}  // namespace

std::span<const PageRow> page_rows() { return kPages; }

const PageRow* page_row(int page)
{
    // Searched by number, not indexed, because of the gap: 4 finds the row at index 3, while 3 or
    // -1 finds none and gives null.
    const auto* row = std::ranges::find(kPages, page, [](const PageRow& r) { return static_cast<int>(r.page); });
    return row == kPages.end() ? nullptr : row;
}

bool hidden_while_loading(const PageRow& row)
{
    // Either reason is enough: Servers has false for the first but a worker read, so it is hidden;
    // Settings has neither, so it is not.
    return row.lists_after_first_frame || row.worker_read != PageWorkerRead::None;
}

bool shows_directory(int page)
{
    const PageRow* row = page_row(page);
    return row && row->inventory == PageInventory::Directory;
}

bool shows_records(int page)
{
    const PageRow* row = page_row(page);
    // Tests the load, which Services and Domains share, since their inventory values differ.
    return row && row->load == PageLoad::Records;
}

bool shows_map(int page)
{
    const PageRow* row = page_row(page);
    return row && row->load == PageLoad::Map;
}

bool opens_on_server_list(int page)
{
    const PageRow* row = page_row(page);
    return row && row->load == PageLoad::ServerList;
}

}  // namespace pelvo
