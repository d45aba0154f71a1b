// Rows the ladder writes: first-run sample data, the option and plan rows,
// and the data moves of the steps that reshape older workspaces.

#include "storage/schema_sql.h"

namespace pelvo::schema {

// Three sample projects; assets numbered by position within each project.
// Detail texts are short Chinese texts; every environment is production.
// Assets left behind by a tool that deleted the projects without foreign
// keys are kept (and belong to the new projects again) rather than failing
// the start-up.
const char* const kFirstRunData = R"SQL(
INSERT INTO projects(id, name, description, position) VALUES
    (1, 'Harbor Store', 'Online store and checkout for the main brand.', 0),
    (2, 'Atlas Docs', 'Public documentation portal and help center.', 1),
    (3, 'Beacon Status', 'Status page and incident notifications for customers.', 2);
INSERT OR IGNORE INTO assets(project_id, kind, name, detail, status_detail, environment, health, position) VALUES
    (1, 'website', 'Harbor storefront', '官方商城首页', '运行正常', '生产', 'healthy', 0),
    (1, 'domain', 'harbor-store.example', '主域名', '解析正常', '生产', 'healthy', 1),
    (1, 'certificate', '*.harbor-store.example', '通配符证书', '即将到期', '生产', 'warning', 2),
    (1, 'server', 'harbor-web-01', '网站服务器', '运行正常', '生产', 'healthy', 3),
    (1, 'service', 'Checkout API', '结算接口', '运行正常', '生产', 'healthy', 4),
    (1, 'service', 'Payment worker', '支付队列处理', '处理失败', '生产', 'critical', 5),
    (2, 'website', 'Atlas docs site', '文档网站', '运行正常', '生产', 'healthy', 0),
    (2, 'domain', 'atlas-docs.example', '文档域名', '续费待确认', '生产', 'warning', 1),
    (2, 'server', 'atlas-app-01', '应用服务器', '运行正常', '生产', 'healthy', 2),
    (2, 'service', 'Search indexer', '搜索索引服务', '运行正常', '生产', 'healthy', 3),
    (3, 'domain', 'beacon-status.example', '状态页域名', '解析正常', '生产', 'healthy', 0),
    (3, 'certificate', 'beacon-status.example TLS', '状态页证书', '有效', '生产', 'healthy', 1),
    (3, 'server', 'beacon-node-01', '状态页服务器', '运行正常', '生产', 'healthy', 2),
    (3, 'service', 'Notification relay', '通知转发服务', '运行正常', '生产', 'healthy', 3);
)SQL";

// Found by name, so renamed or removed samples simply get no relationship.
const char* const kSampleRelationships = R"SQL(
INSERT OR IGNORE INTO relationships(source_asset_id, target_asset_id, kind)
SELECT s.id, t.id, 'uses_domain' FROM assets s, assets t
WHERE s.project_id = 1 AND s.kind = 'website' AND s.name = 'Harbor storefront'
  AND t.project_id = 1 AND t.kind = 'domain' AND t.name = 'harbor-store.example';
INSERT OR IGNORE INTO relationships(source_asset_id, target_asset_id, kind)
SELECT s.id, t.id, 'protected_by' FROM assets s, assets t
WHERE s.project_id = 1 AND s.kind = 'website' AND s.name = 'Harbor storefront'
  AND t.project_id = 1 AND t.kind = 'certificate' AND t.name = '*.harbor-store.example';
INSERT OR IGNORE INTO relationships(source_asset_id, target_asset_id, kind)
SELECT s.id, t.id, 'deploys_to' FROM assets s, assets t
WHERE s.project_id = 1 AND s.kind = 'service' AND s.name = 'Checkout API'
  AND t.project_id = 1 AND t.kind = 'server' AND t.name = 'harbor-web-01';
INSERT OR IGNORE INTO relationships(source_asset_id, target_asset_id, kind)
SELECT s.id, t.id, 'depends_on' FROM assets s, assets t
WHERE s.project_id = 1 AND s.kind = 'service' AND s.name = 'Payment worker'
  AND t.project_id = 1 AND t.kind = 'service' AND t.name = 'Checkout API';
INSERT OR IGNORE INTO relationships(source_asset_id, target_asset_id, kind)
SELECT s.id, t.id, 'uses_domain' FROM assets s, assets t
WHERE s.project_id = 2 AND s.kind = 'website' AND t.project_id = 2 AND t.kind = 'domain';
INSERT OR IGNORE INTO relationships(source_asset_id, target_asset_id, kind)
SELECT s.id, t.id, 'deploys_to' FROM assets s, assets t
WHERE s.project_id = 2 AND s.kind = 'service' AND s.name = 'Search indexer'
  AND t.project_id = 2 AND t.kind = 'server' AND t.name = 'atlas-app-01';
INSERT OR IGNORE INTO relationships(source_asset_id, target_asset_id, kind)
SELECT s.id, t.id, 'protected_by' FROM assets s, assets t
WHERE s.project_id = 3 AND s.kind = 'service' AND s.name = 'Notification relay'
  AND t.project_id = 3 AND t.kind = 'certificate' AND t.name = 'beacon-status.example TLS';
INSERT OR IGNORE INTO relationships(source_asset_id, target_asset_id, kind)
SELECT s.id, t.id, 'deploys_to' FROM assets s, assets t
WHERE s.project_id = 3 AND s.kind = 'service' AND s.name = 'Notification relay'
  AND t.project_id = 3 AND t.kind = 'server' AND t.name = 'beacon-node-01';
)SQL";

// Each project gets one plan row, matched by id and not by name, so a project with id 1 gets the
// first sample's texts even if it was renamed. Ids 1 to 3 have sample texts; a project with id 7
// gets priority P2 and blank start and launch texts. Project 3 also takes its P2 from the ELSE
// branch. Start, launch and publish times are plain display texts, not dates that SQL could
// compare. The three operations become work items in step 7 to 8, through kOperationsToWork.
const char* const kPlanRows = R"SQL(
INSERT INTO priority_options(label, color, position) VALUES
    ('P0', '#b64141', 0), ('P1', '#bf7b26', 1), ('P2', '#2563a6', 2), ('P3', '#126a57', 3);
INSERT INTO media_options(label, position) VALUES ('X', 0), ('TikTok', 1), ('Media', 2);
INSERT INTO project_plans(project_id, start_at, priority, launch_at)
SELECT id,
       CASE id WHEN 1 THEN 'Started 266 days ago' WHEN 2 THEN 'Started 244 days ago'
               WHEN 3 THEN 'Started 218 days ago' ELSE '' END,
       CASE id WHEN 1 THEN 'P1' WHEN 2 THEN 'P0' ELSE 'P2' END,
       CASE id WHEN 1 THEN 'Launch in 166 days' WHEN 2 THEN 'Launch in 192 days'
               WHEN 3 THEN 'Launch in 239 days' ELSE '' END
FROM projects ORDER BY id;
INSERT INTO operations(name, publish_at, media, channel, position) VALUES
    ('Launch campaign', 'Publish in 166 days', 'X', 'Product launch', 0),
    ('Creator update', 'Publish in 192 days', 'TikTok', 'Short video', 1),
    ('Press note', 'Publish in 208 days', 'Media', 'Announcement', 2);
)SQL";

// Settings are pairs of key and text, so the number is written as a quoted string. The other
// defaults follow eight steps later in kSettingsDefaults, which does not list this key; a change
// of this default therefore belongs here.
const char* const kFirstSetting = R"SQL(
INSERT INTO app_settings(key, value) VALUES ('font_size_step', '2');
)SQL";

const char* const kOperationsToWork = R"SQL(
INSERT INTO work_items(title, kind, status, priority, due_at, position, notes)
SELECT name, 'launch', 'planned', 'P2', publish_at, position,
       CASE WHEN trim(channel) <> '' AND trim(media) <> '' THEN 'Channel: ' || channel || ' · Media: ' || media
            WHEN trim(channel) <> '' THEN 'Channel: ' || channel
            WHEN trim(media) <> '' THEN 'Media: ' || media
            ELSE '' END
FROM operations WHERE archived_at IS NULL ORDER BY id;
INSERT INTO checklist_items(work_item_id, title, position)
SELECT id, 'Confirm the work scope', 0 FROM work_items ORDER BY id;
PRAGMA user_version = 8;
)SQL";

// The custom value of a field: trimmed, empty counting as absent.
#define PELVO_CUSTOM_VALUE(field)                                                           \
    "(SELECT nullif(trim(v.value), '') FROM server_custom_values v "                       \
    "JOIN server_custom_columns c ON c.id = v.column_id "                                  \
    "WHERE v.server_id = server_records.id AND lower(c.name) = '" field "')"

// Values must be copied before they are deleted, and deleted before their columns, because both
// deletes find their rows through the column names. All right-hand sides of one UPDATE see the old
// row, so name falls back to the purpose as it was before this statement. A server with purpose '
// Mail ' and no custom values ends up with name 'Mail', environment 'production', status 'active'
// and its purpose unchanged; with a blank purpose the name would be its IP address. Field names
// match in any ASCII letter case.
const char* const kMoveCustomFields =
    "UPDATE server_records SET "
    "name = coalesce(" PELVO_CUSTOM_VALUE("name") ", nullif(trim(purpose), ''), ip_address), "
    "environment = coalesce(" PELVO_CUSTOM_VALUE("environment") ", 'production'), "
    "status = coalesce(" PELVO_CUSTOM_VALUE("status") ", 'active'), "
    "purpose = coalesce(" PELVO_CUSTOM_VALUE("purpose") ", purpose);\n"
    "DELETE FROM server_custom_values WHERE column_id IN "
    "(SELECT id FROM server_custom_columns WHERE lower(name) IN ('name', 'environment', 'status', 'purpose'));\n"
    "DELETE FROM server_custom_columns WHERE lower(name) IN ('name', 'environment', 'status', 'purpose');\n";

#undef PELVO_CUSTOM_VALUE

// The built-in choices come first, with one default for each kind: Production and Active. Every
// label in use on servers or sites is then offered too, so that existing records keep a matching
// choice. Trimming happens before DISTINCT, which merges ' edge' and 'edge'. Found labels are
// numbered from 101 to sort after the built-in ones: 'edge' and 'Lab' get 101 and 102. OR IGNORE
// drops a label that conflicts with an option already there, and since the numbers are given
// before that, positions can have gaps.
const char* const kManagedChoices = R"SQL(
INSERT INTO resource_options(kind, label, semantic, color, position, is_default) VALUES
    ('environment', 'Production', 'neutral', 'purple', 0, 1),
    ('environment', 'Staging', 'planned', 'amber', 1, 0),
    ('environment', 'Development', 'planned', 'blue', 2, 0),
    ('environment', 'Test', 'neutral', 'cyan', 3, 0),
    ('environment', 'Local', 'neutral', 'slate', 4, 0),
    ('status', 'Active', 'healthy', 'green', 0, 1),
    ('status', 'Maintenance', 'attention', 'amber', 1, 0),
    ('status', 'Attention', 'attention', 'red', 2, 0),
    ('status', 'Offline', 'inactive', 'slate', 3, 0),
    ('status', 'Planned', 'planned', 'blue', 4, 0),
    ('status', 'Retired', 'inactive', 'slate', 5, 0);
INSERT OR IGNORE INTO resource_options(kind, label, semantic, color, position, is_default)
SELECT 'environment', label, 'neutral', 'slate', 100 + row_number() OVER (ORDER BY lower(label), label), 0
FROM (SELECT DISTINCT trim(environment) AS label
      FROM (SELECT environment FROM server_records UNION ALL SELECT environment FROM sites)
      WHERE trim(environment) <> '');
INSERT OR IGNORE INTO resource_options(kind, label, semantic, color, position, is_default)
SELECT 'status', label, 'neutral', 'slate', 100 + row_number() OVER (ORDER BY lower(label), label), 0
FROM (SELECT DISTINCT trim(status) AS label
      FROM (SELECT status FROM server_records UNION ALL SELECT status FROM sites)
      WHERE trim(status) <> '');
INSERT INTO managed_tags(label, color, position) VALUES
    ('production', 'purple', 0), ('customer-facing', 'blue', 1), ('database', 'cyan', 2),
    ('internal', 'slate', 3), ('needs-attention', 'red', 4);
)SQL";

// OR IGNORE skips a key that conflicts with a stored one, so a workspace that already has such a
// setting keeps its value. All values are text, whether they hold a number, a flag, a JSON array
// or a list. The default ports use the comma form that read_port_text also accepts, where '22,
// 443' gives 22 and 443.
const char* const kSettingsDefaults = R"SQL(
INSERT OR IGNORE INTO app_settings(key, value) VALUES
    ('theme_index', '0'),
    ('table_density', '1'),
    ('show_cell_tooltips', '1'),
    ('fit_columns_on_open', '0'),
    ('server_default_sort', '0'),
    ('site_default_sort', '0'),
    ('server_visible_columns', '[true,true,true,true,true,true,true]'),
    ('server_default_ports', '22, 443'),
    ('server_default_tags', ''),
    ('site_default_tags', ''),
    ('import_duplicate_policy', '0'),
    ('backup_retention', '7');
)SQL";

// Turns the parent name inside a domain's JSON into the id of that domain's row, ignoring ASCII
// letter case. A domain never becomes its own parent, the lowest id wins when several share the
// name, and a name without a match leaves NULL. With rows 3 'Example' and 8 'api.example' whose
// parent is 'example', row 8 gets 3. json_extract raises an error on malformed JSON, which fails
// the step. This must run before kFillResourceLinks, whose 'contains' links read the column set
// here.
const char* const kParentDomains = R"SQL(
UPDATE operational_inventory
SET parent_domain_id = (
    SELECT p.id FROM operational_inventory p
    WHERE p.kind = 1 AND p.id <> operational_inventory.id
      AND lower(json_extract(p.data, '$.name')) = lower(json_extract(operational_inventory.data, '$.parent'))
    ORDER BY p.id LIMIT 1)
WHERE kind = 1 AND trim(coalesce(json_extract(data, '$.parent'), '')) <> '';
)SQL";

// Gathers links from four older places into one table: service relations, hosts, parent domains
// and owning businesses. A relation of kind 2 from service 4 to service 9 becomes ('service', 4,
// 'service', 9, 'fails_over_to'). The names chosen for each kind must stay the same as in the
// operational_relation and host_link triggers, because those find a link again by its names and
// ids when they update or delete it. Direction matters as well: the parent contains the child, and
// the business owns the domain.
const char* const kFillResourceLinks = R"SQL(
INSERT INTO resource_links(source_type, source_id, target_type, target_id, relation_type, notes, created_at, updated_at)
SELECT 'service', source_id, 'service', target_id,
       CASE kind WHEN 0 THEN 'depends_on' WHEN 1 THEN 'replicates_to' WHEN 2 THEN 'fails_over_to' ELSE 'balances_to' END,
       notes, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP
FROM operational_relations ORDER BY id;
INSERT OR IGNORE INTO resource_links(source_type, source_id, target_type, target_id, relation_type)
SELECT CASE i.kind WHEN 0 THEN 'service' ELSE 'domain' END, h.inventory_id, 'server', h.server_id,
       CASE i.kind WHEN 0 THEN 'hosted_on' ELSE 'origin_on' END
FROM operational_hosts h JOIN operational_inventory i ON i.id = h.inventory_id
ORDER BY h.inventory_id, h.server_id;
INSERT OR IGNORE INTO resource_links(source_type, source_id, target_type, target_id, relation_type)
SELECT 'domain', parent_domain_id, 'domain', id, 'contains'
FROM operational_inventory WHERE kind = 1 AND parent_domain_id IS NOT NULL ORDER BY id;
INSERT OR IGNORE INTO resource_links(source_type, source_id, target_type, target_id, relation_type)
SELECT 'business', business_id, 'domain', id, 'owns'
FROM operational_inventory WHERE kind = 1 AND business_id IS NOT NULL ORDER BY id;
)SQL";

// Gives records that existed before tracking a first history entry. Its time is left to the
// column's default, while the 'hidden' entry of an archived server takes the time of archiving.
// Such a server thus gets two rows, and the one inserted later carries the archiving time, so
// order by id and order by time can differ. Inventory of any kind other than 0 counts as a domain,
// the same rule the triggers use.
const char* const kHistoryBaseline = R"SQL(
INSERT INTO resource_history(resource_type, resource_id, action, summary)
SELECT 'server', id, 'baseline', 'History tracking started for an existing server' FROM server_records ORDER BY id;
INSERT INTO resource_history(resource_type, resource_id, action, summary)
SELECT 'domain', id, 'baseline', 'History tracking started for an existing domain'
FROM operational_inventory WHERE kind <> 0 ORDER BY id;
INSERT INTO resource_history(resource_type, resource_id, action, summary)
SELECT 'service', id, 'baseline', 'History tracking started for an existing service'
FROM operational_inventory WHERE kind = 0 ORDER BY id;
INSERT INTO resource_history(resource_type, resource_id, action, summary, occurred_at)
SELECT 'server', id, 'hidden', 'Server was hidden before detailed history tracking began', archived_at
FROM server_records WHERE archived_at IS NOT NULL ORDER BY id;
)SQL";

// Creates one context row for each service and domain, with an empty JSON object as data and the
// verification time copied from the inventory; NULL stays NULL. Servers and businesses get no row
// here. The type is part of what identifies a row, since ids of different tables can be equal:
// inventory row 5 of kind 0 is ('service', 5), apart from a server 5. From here on the
// verification time of an inventory record is held twice, and kContextTriggers clears both copies.
const char* const kFillAssetContext = R"SQL(
INSERT OR IGNORE INTO asset_context(resource_type, resource_id, data, verified_at)
SELECT CASE kind WHEN 0 THEN 'service' ELSE 'domain' END, id, '{}', verified_at
FROM operational_inventory ORDER BY id;
)SQL";

}  // namespace pelvo::schema
