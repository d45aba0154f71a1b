// Work, history, reminder and discovery tables with their indexes.

#include "storage/schema_sql.h"

namespace pelvo::schema {

// Holds the SQL scripts for the work, history, reminder and discovery tables as string constants;
// nothing here runs them. Four of the scripts end by setting user_version, from 9 to 12, so they
// belong in that order, after the work_items script, which sets no version itself. The history,
// reminder and discovery scripts use IF NOT EXISTS and can be repeated, though that never alters a
// table already there. The ON DELETE CASCADE clauses act only on connections where SQLite's
// foreign_keys setting is on.
const char* const kCreateWorkItems = R"SQL(
CREATE TABLE work_items (
    id INTEGER PRIMARY KEY,
    title TEXT NOT NULL CHECK (length(trim(title)) BETWEEN 1 AND 200),
    kind TEXT NOT NULL CHECK (kind IN ('change', 'task', 'renewal', 'incident', 'migration', 'launch', 'maintenance')),
    status TEXT NOT NULL DEFAULT 'inbox' CHECK (status IN ('inbox', 'planned', 'ready', 'in_progress', 'blocked', 'done', 'cancelled')),
    priority TEXT NOT NULL DEFAULT 'P2' CHECK (length(trim(priority)) BETWEEN 1 AND 48),
    owner TEXT NOT NULL DEFAULT '' CHECK (length(owner) <= 160),
    start_at TEXT NOT NULL DEFAULT '' CHECK (length(start_at) <= 80),
    due_at TEXT NOT NULL DEFAULT '' CHECK (length(due_at) <= 80),
    notes TEXT NOT NULL DEFAULT '' CHECK (length(notes) <= 4000),
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    archived_at TEXT
);
CREATE TABLE checklist_items (
    id INTEGER PRIMARY KEY,
    work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
    title TEXT NOT NULL CHECK (length(trim(title)) BETWEEN 1 AND 240),
    completed INTEGER NOT NULL DEFAULT 0 CHECK (completed IN (0, 1)),
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX work_items_active_idx ON work_items(archived_at, status, position, id);
CREATE INDEX checklist_items_work_idx ON checklist_items(work_item_id, position, id);
)SQL";

// The pair as primary key refuses linking the same project or server twice and also serves lookups
// by work item. The two indexes hold the pair reversed, for finding the work items of one project
// or server.
const char* const kCreateWorkScope = R"SQL(
CREATE TABLE work_item_projects (
    work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
    project_id INTEGER NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
    PRIMARY KEY (work_item_id, project_id)
);
CREATE TABLE work_item_servers (
    work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
    server_id INTEGER NOT NULL REFERENCES server_records(id) ON DELETE CASCADE,
    PRIMARY KEY (work_item_id, server_id)
);
CREATE INDEX work_item_projects_project_idx ON work_item_projects(project_id, work_item_id);
CREATE INDEX work_item_servers_server_idx ON work_item_servers(server_id, work_item_id);
PRAGMA user_version = 9;
)SQL";

// Same shape as the project and server links. A plain CREATE TABLE fails if the table exists, so
// user_version has to be read before deciding to run this.
const char* const kCreateWorkAssets = R"SQL(
CREATE TABLE work_item_assets (
    work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
    asset_id INTEGER NOT NULL REFERENCES assets(id) ON DELETE CASCADE,
    PRIMARY KEY (work_item_id, asset_id)
);
CREATE INDEX work_item_assets_asset_idx ON work_item_assets(asset_id, work_item_id);
PRAGMA user_version = 10;
)SQL";

// The CHECK admits only 'excluded', so a row's presence is the whole decision, and a pair without
// a row has none recorded. SQLite cannot alter a CHECK in place, so another decision value means
// rebuilding the table.
const char* const kCreateImpactReviews = R"SQL(
CREATE TABLE work_item_impact_reviews (
    work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
    asset_id INTEGER NOT NULL REFERENCES assets(id) ON DELETE CASCADE,
    decision TEXT NOT NULL CHECK (decision IN ('excluded')),
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (work_item_id, asset_id)
);
CREATE INDEX work_item_impact_reviews_asset_idx ON work_item_impact_reviews(asset_id, work_item_id);
PRAGMA user_version = 11;
)SQL";

// SQLite adds a NOT NULL column only with a non-null default; links made before this step
// therefore read as 'direct', and an insert must name 'manual' explicitly. A second run fails on
// the duplicate column.
const char* const kWorkAssetOrigin = R"SQL(
ALTER TABLE work_item_assets ADD COLUMN origin TEXT NOT NULL DEFAULT 'direct' CHECK (origin IN ('direct', 'manual'));
PRAGMA user_version = 12;
)SQL";

// resource_id has no foreign key because resource_type decides what it refers to, so entries
// outlive the resource they describe. The index returns one resource's entries newest first; id
// settles ties, since CURRENT_TIMESTAMP counts whole seconds and several changes can share one.
const char* const kCreateHistory = R"SQL(
CREATE TABLE IF NOT EXISTS resource_history (
    id INTEGER PRIMARY KEY,
    resource_type TEXT NOT NULL CHECK(resource_type IN ('business','domain','service','server','link')),
    resource_id INTEGER NOT NULL,
    action TEXT NOT NULL CHECK(action IN ('created','updated','hidden','restored','verified','credential_updated','linked','unlinked','baseline')),
    summary TEXT NOT NULL CHECK(length(summary) <= 512),
    occurred_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX IF NOT EXISTS resource_history_lookup ON resource_history(resource_type, resource_id, occurred_at DESC, id DESC);
)SQL";

// reminder_reviews holds one current state per resource and source_date, so a changed date starts
// with no review, while reminder_activity takes a row for every action. 'reopened' is valid only
// in the activity table; a review row can be just 'reviewed' or 'postponed'. Activity rows carry
// no resource_type, which stays unambiguous only while the CHECK above them admits 'domain' alone.
const char* const kCreateReminders = R"SQL(
CREATE TABLE IF NOT EXISTS reminder_reviews (
    resource_type TEXT NOT NULL CHECK(resource_type='domain'),
    resource_id INTEGER NOT NULL,
    source_date TEXT NOT NULL,
    status TEXT NOT NULL CHECK(status IN ('reviewed','postponed')),
    snoozed_until TEXT NOT NULL DEFAULT '',
    reviewed_at TEXT,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (resource_type, resource_id, source_date)
);
CREATE TABLE IF NOT EXISTS reminder_activity (
    id INTEGER PRIMARY KEY,
    resource_id INTEGER NOT NULL,
    source_date TEXT NOT NULL,
    actor TEXT NOT NULL DEFAULT 'Local workspace user',
    action TEXT NOT NULL CHECK(action IN ('reviewed','postponed','reopened')),
    occurred_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX IF NOT EXISTS reminder_activity_resource_idx ON reminder_activity(resource_id, id);
)SQL";

// An observation is unique within its run by kind, value and source: the same value from two
// sources gives two rows, and a later run records it again under its own run_id. Confidence
// accepts 0 and 100 themselves. The status columns have no CHECK, so the code that writes them
// must keep their spelling consistent.
const char* const kCreateDiscovery = R"SQL(
CREATE TABLE IF NOT EXISTS discovery_runs (
    id INTEGER PRIMARY KEY,
    input_url TEXT NOT NULL,
    host TEXT NOT NULL,
    started_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    completed_at TEXT,
    status TEXT NOT NULL DEFAULT 'completed',
    warning_count INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS discovery_observations (
    id INTEGER PRIMARY KEY,
    run_id INTEGER NOT NULL REFERENCES discovery_runs(id) ON DELETE CASCADE,
    kind TEXT NOT NULL,
    value TEXT NOT NULL,
    source TEXT NOT NULL,
    evidence TEXT NOT NULL DEFAULT '',
    confidence INTEGER NOT NULL CHECK(confidence BETWEEN 0 AND 100),
    verification_status TEXT NOT NULL DEFAULT 'needs-review',
    discovered_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    last_seen_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE(run_id, kind, value, source)
);
CREATE INDEX IF NOT EXISTS discovery_observations_value_idx ON discovery_observations(value);
CREATE INDEX IF NOT EXISTS discovery_observations_status_idx ON discovery_observations(verification_status);
)SQL";

// Deleting a run removes its warnings directly and its reviews by way of its observations.
// Warnings have no key, so a repeated message is kept twice, and nothing here keeps their number
// in step with discovery_runs.warning_count. Each review stores the status before and after, which
// lets a change be followed back.
const char* const kCreateDiscoveryReviews = R"SQL(
CREATE TABLE IF NOT EXISTS discovery_warnings (
    run_id INTEGER NOT NULL REFERENCES discovery_runs(id) ON DELETE CASCADE,
    message TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS discovery_reviews (
    id INTEGER PRIMARY KEY,
    observation_id INTEGER NOT NULL REFERENCES discovery_observations(id) ON DELETE CASCADE,
    previous_status TEXT NOT NULL,
    status TEXT NOT NULL,
    reviewed_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
)SQL";

// observation_id is the whole primary key, so an observation links to at most one asset. asset_id
// points to a domain or a site depending on asset_kind, hence no foreign key, only the check that
// it is above 0. The last two indexes are on tables from the two scripts before this one, which
// must have run first.
const char* const kCreateDiscoveryLinks = R"SQL(
CREATE TABLE IF NOT EXISTS discovery_asset_links (
    observation_id INTEGER PRIMARY KEY REFERENCES discovery_observations(id) ON DELETE CASCADE,
    asset_kind TEXT NOT NULL CHECK(asset_kind IN ('domain','site')),
    asset_id INTEGER NOT NULL CHECK(asset_id > 0),
    linked_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX IF NOT EXISTS discovery_observations_run_page_idx ON discovery_observations(run_id, id DESC);
CREATE INDEX IF NOT EXISTS discovery_reviews_observation_idx ON discovery_reviews(observation_id, id DESC);
)SQL";

}  // namespace pelvo::schema
