// The asset details panel's handlers: selecting an asset, showing its
// details (read here, or on a worker under another program's lock), its
// history, and its connection, documentation and map actions.

#include "main/directory/directory_controller.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "main/navigation/pages.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "storage/workspace.h"
#include "storage/workspace_page.h"
#include "workspace/asset_details.h"
#include "workspace/asset_summaries.h"
#include "workspace/connection_actions.h"

namespace pelvo {

namespace {

// The asset's own rows and those of its links' far ends, never the whole
// workspace: for a panel opened without the shared read.
Result<AssetDetails> read_details_alone(sqlite3* db, const std::string& asset, std::string_view utc_now)
{
    auto sources = load_asset_sources_of(db, asset, utc_now);
    if (!sources)
        return fail(sources.error());
    const AssetSummaryList summaries = build_asset_summaries(*sources);
    return build_asset_details(db, {summaries, sources->servers, sources->inventory, sources->contexts}, asset);
}

std::optional<int> key_id(const QString& key, qsizetype colon)
{
    return parse_decimal_int32(to_utf8(key.mid(colon + 1)));
}

}  // namespace

Status DirectoryController::showDetails(const QString& key)
{
    sqlite3* db = this->db();
    const std::string asset = to_utf8(key);
    // The window's shared read and the directory's summaries of it while
    // nothing they were read from moved; else (never read, or read at the
    // records pages' lesser needs, or moved) the asset alone.
    auto current = m_app.inventoryCache().current(db, kInventoryNeeds);
    if (!current)
        return fail(current.error());
    db::ReadScope scope(db);
    Result<AssetDetails> details = fail(AppError::refused(kAssetUnavailable));
    if (*current) {
        auto reads = m_app.inventoryCache().refresh(db, kInventoryNeeds);
        if (!reads)
            return fail(reads.error());
        const InventoryReads& shared = **reads;
        followSharedRead(shared, db);
        details = build_asset_details(
            db, {m_summaries, shared.data.active_servers, shared.data.records, shared.data.contexts}, asset);
    } else {
        details = read_details_alone(db, asset, m_clock->utc_now());
    }
    if (!details)
        return fail(details.error());
    auto read = scope.finish();
    if (!read)
        return fail(read.error());
    if (*current)
        read->include(m_app.inventoryCache().stamp());
    publishDetails(key, std::move(*details), std::move(*read));
    return {};
}

void DirectoryController::publishDetails(const QString& key, AssetDetails details, db::ReadStamp read)
{
    m_detailsRead = std::move(read);
    const bool sameAsset = m_assetDetailsOpen && key == m_selectedAssetKey;

    QList<DetailFact> facts;
    for (const auto& f : details.fields)
        facts.append(DetailFact{to_qstring(f.label), to_qstring(f.value), f.copyable});
    // A connection action "copies" unless it opens the browser.
    QList<DetailFact> actions;
    for (const auto& a : details.actions)
        actions.append(DetailFact{to_qstring(a.label), to_qstring(a.target), !a.opens_browser});
    QList<AssetEntry> connected;
    for (const auto& c : details.connected)
        connected.append(AssetEntry{to_qstring(c.key), to_qstring(c.relation), to_qstring(c.name)});
    publish(m_assetDetailFields, std::move(facts), !sameAsset);
    publish(m_assetDetailLinks, std::move(actions), !sameAsset);
    publish(m_assetDetailEntries, std::move(connected), !sameAsset);
    m_shownActions = std::move(details.actions);

    assign_property(this, m_assetDetailTitle, to_qstring(details.title), &DirectoryController::assetDetailTitleChanged);
    assign_property(this, m_assetDetailKind, to_qstring(details.kind), &DirectoryController::assetDetailKindChanged);
    assign_property(this, m_assetDetailPurpose, to_qstring(details.purpose), &DirectoryController::assetDetailPurposeChanged);
    assign_property(this, m_assetDetailDocumentationUrl, to_qstring(details.documentation_url),
                    &DirectoryController::assetDetailDocumentationUrlChanged);
    assign_property(this, m_assetDetailActivity, to_qstring(details.activity_text),
                    &DirectoryController::assetDetailActivityChanged);
    assign_property(this, m_selectedAssetKey, key, &DirectoryController::selectedAssetKeyChanged);
    setAssetDetailsOpen(true);
    end_view_wait(m_app, kDetailsWaitText);
}

void DirectoryController::openDetails(const QString& key, bool remember)
{
    // What a worker is reading now is for an asset asked for before.
    m_detailsReads.stop();
    const bool fromPanel = m_assetDetailsOpen;
    const std::string shownKey = to_utf8(m_selectedAssetKey);
    // Under another program's lock the panel keeps what it shows, and a
    // worker, which waits for the lock, reads the asset; the window says
    // why nothing opens yet.
    const Status shown = showDetails(key);
    if (!shown && db::is_busy(shown.error()) && m_db->path && startDetailsRead(key, remember)) {
        show_view_waits(m_app, kDetailsWaitText);
        return;
    }
    if (remember)
        m_history.before_select(fromPanel, shownKey, to_utf8(key));
    // A new asset in the panel starts without the previous one's error.
    showResult(shown, fromPanel || shown || !remember ? From::Panel : From::Page);
    assign_property(this, m_assetCanGoBack, m_history.can_go_back(), &DirectoryController::assetCanGoBackChanged);
}

bool DirectoryController::startDetailsRead(const QString& key, bool remember)
{
    // The asset alone, as a panel opened without the shared read reads it.
    auto started = m_detailsReads.start<DetailsRead>(
        m_db,
        [asset = to_utf8(key), now = m_clock->utc_now()](sqlite3* db, const db::ReadStamp&) -> Result<DetailsRead> {
            db::ReadScope scope(db);
            auto details = read_details_alone(db, asset, now);
            if (!details)
                return fail(details.error());
            auto stamp = scope.finish();
            if (!stamp)
                return fail(stamp.error());
            return DetailsRead{std::move(*details), std::move(*stamp)};
        },
        [key, remember](AppWindowInterface& w, CameElsewhere<DetailsRead>& came) {
            w.directory()->finishDetailsRead(key, remember, came);
        });
    return started && *started;
}

void DirectoryController::finishDetailsRead(const QString& key, bool remember, CameElsewhere<DetailsRead>& came)
{
    if (came.superseded || !m_db)
        return;
    if (came.read && came.current) {
        // Nothing was written here since the read began: its tables as they
        // stand here stand for it. A lock taken since counts as moved.
        const auto stamp = [&]() -> std::optional<db::ReadStamp> {
            auto here = db::stamp_tables(db(), came.read->stamp.tables());
            return here ? std::optional(std::move(*here)) : std::nullopt;
        }();
        if (stamp) {
            const bool fromPanel = m_assetDetailsOpen;
            if (remember)
                m_history.before_select(fromPanel, to_utf8(m_selectedAssetKey), to_utf8(key));
            publishDetails(key, std::move(came.read->details), std::move(*stamp));
            showResult({}, fromPanel || !remember ? From::Panel : From::Page);
            assign_property(this, m_assetCanGoBack, m_history.can_go_back(), &DirectoryController::assetCanGoBackChanged);
            return;
        }
    }
    // Written here meanwhile (or read under the lock), or failed: asked
    // again here without waiting, where the read says what failed.
    openDetails(key, remember);
}

void DirectoryController::selectAsset(const QString& key)
{
    if (m_db)
        openDetails(key, true);
}

void DirectoryController::refreshAssetDetails()
{
    if (!m_db)
        return;
    if (auto previous = m_history.take_previous())
        openDetails(to_qstring(*previous), false);
    assign_property(this, m_assetCanGoBack, m_history.can_go_back(), &DirectoryController::assetCanGoBackChanged);
}

void DirectoryController::closeAssetDetails()
{
    // A read still coming is for a panel no longer wanted.
    m_detailsReads.stop();
    end_view_wait(m_app, kDetailsWaitText);
    setAssetDetailsOpen(false);
    assign_property(this, m_assetDetailsError, QString(), &DirectoryController::assetDetailsErrorChanged);
}

Status DirectoryController::runConnection(int index)
{
    auto fresh = list_connection_actions(db(), to_utf8(m_selectedAssetKey));
    if (!fresh)
        return fail(fresh.error());
    // The action runs only while it is still the one the panel showed.
    if (index >= 0 && static_cast<std::size_t>(index) >= m_shownActions.size())
        return fail(AppError::refused(kConnectionChanged));
    const AssetConnectionAction seen = index >= 0 ? m_shownActions[static_cast<std::size_t>(index)] : AssetConnectionAction{};
    auto picked = pick_connection_action(*fresh, index, seen.label, seen.target);
    if (!picked)
        return fail(picked.error());
    if (!*picked)
        return {};
    const AssetConnectionAction& action = **picked;
    if (action.opens_browser) {
        if (auto opened = m_services.browser->open(action.target); !opened)
            return fail(AppError::refused("Could not open browser: " + opened.error()));
        show_status(m_app, kOpenedServiceAddress);
        return {};
    }
    m_app.copyText(to_qstring(action.target), QString::fromUtf8(kConnectionCopyLabel));
    return {};
}

void DirectoryController::runConnectionAction(int index)
{
    if (m_db)
        showResult(runConnection(index), From::Panel);
}

Status DirectoryController::openDocumentation()
{
    auto link = asset_documentation_link(db(), to_utf8(m_selectedAssetKey));
    if (!link)
        return fail(link.error());
    if (*link)
        m_app.openDocumentation(to_qstring(**link));
    return {};
}

void DirectoryController::openAssetDocumentation()
{
    if (m_db)
        showResult(openDocumentation(), From::Panel);
}

void DirectoryController::openLinkedResource()
{
    const QString key = m_selectedAssetKey;
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    const auto id = key_id(key, colon);
    if (!id)
        return;
    closeAssetDetails();
    m_app.map()->openMapNode(key.left(colon), *id);
}

void DirectoryController::showAssetOnMap()
{
    const QString key = m_selectedAssetKey;
    closeAssetDetails();
    m_app.navigation()->openPage(Pages::AssetMap);
    m_app.map()->focusMapResource(MapController::FocusFromElsewhere, key);
}

}  // namespace pelvo
