#pragma once

#include <span>
#include <string_view>

#include "main/navigation/pages.h"

namespace pelvo {

// What of the window's shared inventory a page shows.
enum class PageInventory { None, Directory, Services, Domains };

// The read that opening a page starts on a worker, with a read-only
// connection of its own, while the page says it is loading. A page without
// one reads what it shows on the window's thread as it opens.
enum class PageWorkerRead { None, Inventory, WorkItems, MapSnapshot, ServerList, SiteList };

// What a page loads on the window's thread as it opens (after its worker's
// read came, which makes most of it a check that the lists are current).
// The overview is the directory with the discovery inbox.
enum class PageLoad { None, ServerList, SiteList, Records, Map, Directory, Overview, Work };

// One page of the window: everything the window decides by the page.
struct PageRow {
    Pages::Page page;
    // The QML file the page area shows, inside the program's module. Pages
    // that share one are one part of the window shown two or three ways.
    std::string_view component;
    // The page as the status line names it when its part cannot be loaded.
    std::string_view feature;
    // Its lists take a while to read: at start-up the restored page shows
    // first and reads them right after the window's first frame.
    bool lists_after_first_frame;
    PageInventory inventory;
    PageWorkerRead worker_read;
    PageLoad load;
    // Made a part at a time over several frames (but at once for the frame
    // that shows the restored page), so making it never holds the window.
    bool made_in_steps;
};

// Every page, in the order of their numbers.
std::span<const PageRow> page_rows();
// The row of a page; null for a number that names none.
const PageRow* page_row(int page);

// The page's lists are read as it opens, so the page area shows none of it
// while they are (`pageLoading`).
bool hidden_while_loading(const PageRow& row);
// The page shows the asset directory's summaries.
bool shows_directory(int page);
// The page shows the services or the domains (the record form's pages).
bool shows_records(int page);
// The page shows the map's snapshot (the businesses and the asset map).
bool shows_map(int page);
// The page opens on the server list, which start-up reads beside the session.
bool opens_on_server_list(int page);

}  // namespace pelvo
