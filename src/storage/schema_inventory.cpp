// Inventory, settings and option tables with their indexes.

#include "storage/schema_sql.h"

namespace pelvo::schema {

// Project and tag names are unique without regard to ASCII case, so 'Shop' and 'shop' collide,
// while asset names compare exactly within one project and kind. The length checks measure the
// trimmed name but store it as given. An archived row still holds its name, because the UNIQUE
// rules do not look at archived_at. A relationship has a direction: 1 to 2 and 2 to 1 are separate
// rows, and 1 to 1 is refused.
const char* const kCreateProjectTables = R"SQL(
CREATE TABLE projects (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE CHECK (length(trim(name)) BETWEEN 1 AND 120),
    description TEXT NOT NULL DEFAULT '',
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    archived_at TEXT
);
CREATE TABLE assets (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
    kind TEXT NOT NULL CHECK (kind IN ('website', 'domain', 'certificate', 'server', 'service')),
    name TEXT NOT NULL CHECK (length(trim(name)) BETWEEN 1 AND 240),
    detail TEXT NOT NULL DEFAULT '',
    status_detail TEXT NOT NULL DEFAULT '',
    environment TEXT NOT NULL DEFAULT '',
    health TEXT NOT NULL DEFAULT 'healthy' CHECK (health IN ('healthy', 'warning', 'critical')),
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    archived_at TEXT,
    UNIQUE(project_id, kind, name)
);
CREATE TABLE tags (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE CHECK (length(trim(name)) BETWEEN 1 AND 48),
    color TEXT NOT NULL DEFAULT '#5575b7'
);
CREATE TABLE asset_tags (
    asset_id INTEGER NOT NULL REFERENCES assets(id) ON DELETE CASCADE,
    tag_id INTEGER NOT NULL REFERENCES tags(id) ON DELETE CASCADE,
    PRIMARY KEY (asset_id, tag_id)
);
CREATE TABLE relationships (
    id INTEGER PRIMARY KEY,
    source_asset_id INTEGER NOT NULL REFERENCES assets(id) ON DELETE CASCADE,
    target_asset_id INTEGER NOT NULL REFERENCES assets(id) ON DELETE CASCADE,
    kind TEXT NOT NULL CHECK (kind IN ('deploys_to', 'uses_domain', 'protected_by', 'depends_on', 'serves')),
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    CHECK (source_asset_id <> target_asset_id),
    UNIQUE(source_asset_id, target_asset_id, kind)
);
CREATE INDEX assets_project_active_idx ON assets(project_id, archived_at, position);
CREATE INDEX relationships_source_idx ON relationships(source_asset_id);
CREATE INDEX relationships_target_idx ON relationships(target_asset_id);
)SQL";

// The new column has no default, so relationships that already exist get NULL. The table's UNIQUE
// rule still counts archived rows: the same source, target and kind cannot be inserted again while
// an archived one remains.
const char* const kRelationshipsArchived = R"SQL(
ALTER TABLE relationships ADD COLUMN archived_at TEXT;
)SQL";

// The address check bounds only the length, so '::' passes with 2 characters and '1' fails;
// whether the text is an address is left to the writer. The index starts with archived_at, so a
// query for rows where it is NULL can read them in position order, with id breaking ties, without
// a sort.
const char* const kCreateServerRecords = R"SQL(
CREATE TABLE server_records (
    id INTEGER PRIMARY KEY,
    purpose TEXT NOT NULL CHECK (length(trim(purpose)) BETWEEN 1 AND 240),
    ip_address TEXT NOT NULL CHECK (length(trim(ip_address)) BETWEEN 2 AND 45),
    ports TEXT NOT NULL CHECK (length(trim(ports)) BETWEEN 1 AND 320),
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    archived_at TEXT
);
CREATE INDEX server_records_active_idx ON server_records(archived_at, position, id);
)SQL";

// The column must exist before the UPDATE can fill it. Rows already present get '' from the
// default, so the WHERE clause matches them all and each starts with its purpose as its tags. This
// is a single copy: a later change of purpose does not reach tags through it.
const char* const kServerTags = R"SQL(
ALTER TABLE server_records ADD COLUMN tags TEXT NOT NULL DEFAULT '';
UPDATE server_records SET tags = purpose WHERE trim(tags) = '';
)SQL";

// The primary key allows one value per server and column. It leads with server_id, so the extra
// index, which leads with column_id, serves lookups by column and the cascade when a column is
// deleted. The limit of 2048 counts characters, not bytes.
const char* const kCreateCustomColumns = R"SQL(
CREATE TABLE server_custom_columns (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE CHECK (length(trim(name)) BETWEEN 1 AND 64),
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE server_custom_values (
    server_id INTEGER NOT NULL REFERENCES server_records(id) ON DELETE CASCADE,
    column_id INTEGER NOT NULL REFERENCES server_custom_columns(id) ON DELETE CASCADE,
    value TEXT NOT NULL DEFAULT '' CHECK (length(value) <= 2048),
    PRIMARY KEY (server_id, column_id)
);
CREATE INDEX server_custom_values_column_idx ON server_custom_values(column_id, server_id);
)SQL";

// project_id is both primary key and reference, so a project has at most one plan and loses it
// when it is deleted. Dates that are not set are '' and not NULL, so test them against the empty
// string. Priority is plain text with no reference to priority_options: renaming or deleting an
// option leaves the text stored in plans as it was.
const char* const kCreatePlanTables = R"SQL(
CREATE TABLE project_plans (
    project_id INTEGER PRIMARY KEY REFERENCES projects(id) ON DELETE CASCADE,
    start_at TEXT NOT NULL DEFAULT '',
    priority TEXT NOT NULL DEFAULT 'P2',
    launch_at TEXT NOT NULL DEFAULT '',
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE operations (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL CHECK (length(trim(name)) BETWEEN 1 AND 160),
    publish_at TEXT NOT NULL DEFAULT '',
    media TEXT NOT NULL DEFAULT '',
    channel TEXT NOT NULL DEFAULT '',
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    archived_at TEXT
);
CREATE TABLE priority_options (
    id INTEGER PRIMARY KEY,
    label TEXT NOT NULL COLLATE NOCASE UNIQUE CHECK (length(trim(label)) BETWEEN 1 AND 48),
    color TEXT NOT NULL DEFAULT '#126a57',
    position INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE media_options (
    id INTEGER PRIMARY KEY,
    label TEXT NOT NULL COLLATE NOCASE UNIQUE CHECK (length(trim(label)) BETWEEN 1 AND 48),
    position INTEGER NOT NULL DEFAULT 0
);
)SQL";

// Keys compare exactly, so 'theme' and 'Theme' would be two settings. The default fills updated_at
// on insert only; changing a value does not move it by itself.
const char* const kCreateSettings = R"SQL(
CREATE TABLE app_settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
)SQL";

const char* const kCreateSites = R"SQL(
CREATE TABLE sites (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL CHECK (length(trim(name)) BETWEEN 1 AND 160),
    url TEXT NOT NULL CHECK (length(trim(url)) BETWEEN 8 AND 2048),
    environment TEXT NOT NULL DEFAULT 'production' CHECK (length(trim(environment)) BETWEEN 1 AND 64),
    status TEXT NOT NULL DEFAULT 'active' CHECK (length(trim(status)) BETWEEN 1 AND 64),
    purpose TEXT NOT NULL DEFAULT '' CHECK (length(purpose) <= 1024),
    tags TEXT NOT NULL DEFAULT '' CHECK (length(tags) <= 2048),
    position INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    archived_at TEXT
);
CREATE INDEX sites_active_idx ON sites(archived_at, position, id);
CREATE INDEX sites_name_idx ON sites(name COLLATE NOCASE, id);
)SQL";

// SQLite adds a NOT NULL column to a table only with a default that is not NULL, and rows already
// present take it: an empty name, 'production' and 'active'. Unlike the same columns in sites,
// these have no length check, so an empty environment or status is accepted here.
const char* const kServerNameColumns = R"SQL(
ALTER TABLE server_records ADD COLUMN name TEXT NOT NULL DEFAULT '';
ALTER TABLE server_records ADD COLUMN environment TEXT NOT NULL DEFAULT 'production';
ALTER TABLE server_records ADD COLUMN status TEXT NOT NULL DEFAULT 'active';
)SQL";

// The partial unique index allows one visible default per kind; hidden rows and rows that are not
// default stay out of it. To move the default, clear the old row before setting the new one, or
// the second visible default is refused. Unhiding a row that still has is_default = 1 can fail the
// same way. Labels are unique per kind, so 'Active' may be both an environment and a status, but a
// hidden label still blocks its reuse.
const char* const kCreateOptionTables = R"SQL(
CREATE TABLE resource_options (
    id INTEGER PRIMARY KEY,
    kind TEXT NOT NULL CHECK (kind IN ('environment', 'status')),
    label TEXT NOT NULL COLLATE NOCASE CHECK (length(trim(label)) BETWEEN 1 AND 64),
    semantic TEXT NOT NULL DEFAULT 'neutral' CHECK (semantic IN ('healthy', 'attention', 'inactive', 'planned', 'neutral')),
    color TEXT NOT NULL DEFAULT 'slate' CHECK (color IN ('green', 'amber', 'red', 'blue', 'purple', 'cyan', 'slate')),
    position INTEGER NOT NULL DEFAULT 0,
    is_default INTEGER NOT NULL DEFAULT 0 CHECK (is_default IN (0, 1)),
    hidden_at TEXT,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE(kind, label)
);
CREATE UNIQUE INDEX resource_options_one_default_idx ON resource_options(kind) WHERE is_default = 1 AND hidden_at IS NULL;
CREATE TABLE managed_tags (
    id INTEGER PRIMARY KEY,
    label TEXT NOT NULL COLLATE NOCASE UNIQUE CHECK (length(trim(label)) BETWEEN 1 AND 64),
    color TEXT NOT NULL DEFAULT 'slate' CHECK (color IN ('green', 'amber', 'red', 'blue', 'purple', 'cyan', 'slate')),
    position INTEGER NOT NULL DEFAULT 0,
    hidden_at TEXT,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
)SQL";

// Columns that already exist become 'text' with an empty default. The type only describes the
// value: server_custom_values keeps text whatever it says, and SQLite does not check one against
// the other. default_value has the same 2048 limit as a stored value, so a default always fits.
const char* const kCustomColumnTypes = R"SQL(
ALTER TABLE server_custom_columns ADD COLUMN value_type TEXT NOT NULL DEFAULT 'text' CHECK (value_type IN ('text', 'number', 'date', 'url', 'boolean'));
ALTER TABLE server_custom_columns ADD COLUMN default_value TEXT NOT NULL DEFAULT '' CHECK (length(default_value) <= 2048);
ALTER TABLE server_custom_columns ADD COLUMN hidden_at TEXT;
)SQL";

// Deleting an inventory row removes its host rows and its relations in both directions. The
// reference to server_records has no delete action, so with foreign keys enforced a server cannot
// be deleted while a host row names it; the index on server_id keeps that check from scanning the
// table.
const char* const kCreateInventory = R"SQL(
CREATE TABLE operational_inventory (
    id INTEGER PRIMARY KEY,
    kind INTEGER NOT NULL CHECK(kind IN (0,1)),
    data TEXT NOT NULL CHECK(length(data) <= 32768),
    credentials BLOB,
    hidden INTEGER NOT NULL DEFAULT 0 CHECK(hidden IN (0,1))
);
CREATE TABLE operational_hosts (
    inventory_id INTEGER NOT NULL REFERENCES operational_inventory(id) ON DELETE CASCADE,
    server_id INTEGER NOT NULL REFERENCES server_records(id),
    PRIMARY KEY (inventory_id, server_id)
);
CREATE INDEX operational_hosts_server ON operational_hosts(server_id);
CREATE TABLE operational_relations (
    id INTEGER PRIMARY KEY,
    source_id INTEGER NOT NULL REFERENCES operational_inventory(id) ON DELETE CASCADE,
    target_id INTEGER NOT NULL REFERENCES operational_inventory(id) ON DELETE CASCADE,
    kind INTEGER NOT NULL CHECK(kind BETWEEN 0 AND 3),
    notes TEXT NOT NULL DEFAULT '' CHECK(length(notes) <= 2048),
    CHECK(source_id <> target_id),
    UNIQUE(source_id,target_id,kind)
);
)SQL";

// Nullable and without a default, so items that already exist start with no verification time.
const char* const kInventoryVerified = R"SQL(
ALTER TABLE operational_inventory ADD COLUMN verified_at TEXT;
)SQL";

// One port may appear once per transport: 443 TCP and 443 UDP can stand side by side, a second 443
// TCP is refused. An unknown transport is the word 'Unspecified' because UNIQUE treats NULLs as
// different and would let duplicates in. The check is case-sensitive, so 'tcp' fails.
const char* const kCreateEndpoints = R"SQL(
CREATE TABLE server_endpoints (
    id INTEGER PRIMARY KEY,
    server_id INTEGER NOT NULL REFERENCES server_records(id) ON DELETE CASCADE,
    port INTEGER NOT NULL CHECK(port BETWEEN 1 AND 65535),
    transport TEXT NOT NULL DEFAULT 'Unspecified' CHECK(transport IN ('Unspecified','TCP','UDP')),
    protocol TEXT NOT NULL DEFAULT '' CHECK(length(protocol) <= 40),
    purpose TEXT NOT NULL DEFAULT '' CHECK(length(purpose) <= 240),
    UNIQUE(server_id, port, transport)
);
)SQL";

// Uniqueness is on the trimmed, lowercased name, so ' Acme ' collides with 'acme', and archived
// businesses count too. IF NOT EXISTS leaves a table that is already there as it is, without
// comparing its columns.
const char* const kCreateBusinesses = R"SQL(
CREATE TABLE IF NOT EXISTS businesses (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL CHECK(length(trim(name)) BETWEEN 1 AND 160),
    notes TEXT NOT NULL DEFAULT '' CHECK(length(notes) <= 2048),
    tags TEXT NOT NULL DEFAULT '' CHECK(length(tags) <= 2048),
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    archived_at TEXT
);
CREATE UNIQUE INDEX IF NOT EXISTS businesses_name_unique ON businesses(lower(trim(name)));
)SQL";

// ALTER TABLE cannot add a column whose default is CURRENT_TIMESTAMP, so both times default to ''
// and an insert has to supply them. The two references default to NULL, which SQLite requires of
// added reference columns when foreign keys are on. Deleting a business or a parent domain clears
// the reference and keeps the item.
const char* const kInventoryColumns = R"SQL(
ALTER TABLE operational_inventory ADD COLUMN created_at TEXT NOT NULL DEFAULT '';
ALTER TABLE operational_inventory ADD COLUMN updated_at TEXT NOT NULL DEFAULT '';
ALTER TABLE operational_inventory ADD COLUMN imported_at TEXT;
ALTER TABLE operational_inventory ADD COLUMN last_hidden_at TEXT;
ALTER TABLE operational_inventory ADD COLUMN last_restored_at TEXT;
ALTER TABLE operational_inventory ADD COLUMN business_id INTEGER REFERENCES businesses(id) ON DELETE SET NULL;
ALTER TABLE operational_inventory ADD COLUMN parent_domain_id INTEGER REFERENCES operational_inventory(id) ON DELETE SET NULL;
)SQL";

// An id belongs to a different table depending on its type, so no foreign key can guard it, and
// deleting a resource does not cascade to its links. The check compares type and id together:
// server 3 to server 3 is refused, business 3 to server 3 is allowed. The target index serves
// lookups from the far end of a link.
const char* const kCreateResourceLinks = R"SQL(
CREATE TABLE IF NOT EXISTS resource_links (
    id INTEGER PRIMARY KEY,
    source_type TEXT NOT NULL CHECK(source_type IN ('business','domain','service','server')),
    source_id INTEGER NOT NULL,
    target_type TEXT NOT NULL CHECK(target_type IN ('business','domain','service','server')),
    target_id INTEGER NOT NULL,
    relation_type TEXT NOT NULL CHECK(relation_type IN ('owns','contains','resolves_to','hosted_on','origin_on','depends_on','replicates_to','fails_over_to','balances_to','related_to')),
    notes TEXT NOT NULL DEFAULT '' CHECK(length(notes) <= 2048),
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    CHECK(source_type <> target_type OR source_id <> target_id),
    UNIQUE(source_type,source_id,target_type,target_id,relation_type)
);
CREATE INDEX IF NOT EXISTS resource_links_source_idx ON resource_links(source_type, source_id);
CREATE INDEX IF NOT EXISTS resource_links_target_idx ON resource_links(target_type, target_id);
)SQL";

// There is one row per resource, with no foreign key because the type decides which table the id
// belongs to. json_valid refuses '' but accepts any well-formed JSON, '[]' as well as '{}', so the
// check does not promise a reader an object.
const char* const kCreateAssetContext = R"SQL(
CREATE TABLE IF NOT EXISTS asset_context (
    resource_type TEXT NOT NULL CHECK(resource_type IN ('business','server','service','domain')),
    resource_id INTEGER NOT NULL,
    data TEXT NOT NULL DEFAULT '{}' CHECK(json_valid(data)),
    verified_at TEXT,
    verified_by TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (resource_type, resource_id)
);
)SQL";

}  // namespace pelvo::schema
