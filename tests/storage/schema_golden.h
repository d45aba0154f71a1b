/*
 * Keeps the expected full schema as one text constant, so that a database can be checked against
 * it by comparing strings, and a difference can be read line by line. The constant is `inline`,
 * which lets several test sources include the header and share one definition. Foreign keys, CHECK
 * constraints, index conditions and trigger bodies do not appear in this form, so a change to one
 * of them leaves the text valid.
 */
#pragma once

// The version-25 schema in the compact form of schema_shape(): every table
// with its columns (name|type|not null|default|primary key position), every
// explicit index with its key columns, every trigger with its table.
// Checked by hand against the schema description; change it only with it.

namespace pelvo::test {

// Tables come first, then indexes, then triggers, each group sorted by name in byte order; `_`
// sorts before letters, so `asset_tags` precedes `assets`. Indexes sort by their own name, not the
// table's. `project_id|INTEGER|1||0` reads as NOT NULL, no default, outside the primary key;
// `asset_tags` has key positions 1 and 2 for its two-column key. Defaults keep their SQL quotes,
// so `''` is an empty-string default and nothing between the bars means none. The raw string
// begins with a line break that `schema_shape()` does not produce, so a comparison must skip that
// first character.
inline constexpr const char* kSchemaShapeV25 = R"SHAPE(
app_settings(key|TEXT|0||1, value|TEXT|1||0, updated_at|TEXT|1|CURRENT_TIMESTAMP|0)
asset_context(resource_type|TEXT|1||1, resource_id|INTEGER|1||2, data|TEXT|1|'{}'|0, verified_at|TEXT|0||0, verified_by|TEXT|1|''|0)
asset_tags(asset_id|INTEGER|1||1, tag_id|INTEGER|1||2)
assets(id|INTEGER|0||1, project_id|INTEGER|1||0, kind|TEXT|1||0, name|TEXT|1||0, detail|TEXT|1|''|0, status_detail|TEXT|1|''|0, environment|TEXT|1|''|0, health|TEXT|1|'healthy'|0, position|INTEGER|1|0|0, created_at|TEXT|1|CURRENT_TIMESTAMP|0, updated_at|TEXT|1|CURRENT_TIMESTAMP|0, archived_at|TEXT|0||0)
businesses(id|INTEGER|0||1, name|TEXT|1||0, notes|TEXT|1|''|0, tags|TEXT|1|''|0, created_at|TEXT|1|CURRENT_TIMESTAMP|0, updated_at|TEXT|1|CURRENT_TIMESTAMP|0, archived_at|TEXT|0||0)
checklist_items(id|INTEGER|0||1, work_item_id|INTEGER|1||0, title|TEXT|1||0, completed|INTEGER|1|0|0, position|INTEGER|1|0|0, created_at|TEXT|1|CURRENT_TIMESTAMP|0, updated_at|TEXT|1|CURRENT_TIMESTAMP|0)
discovery_asset_links(observation_id|INTEGER|0||1, asset_kind|TEXT|1||0, asset_id|INTEGER|1||0, linked_at|TEXT|1|CURRENT_TIMESTAMP|0)
discovery_observations(id|INTEGER|0||1, run_id|INTEGER|1||0, kind|TEXT|1||0, value|TEXT|1||0, source|TEXT|1||0, evidence|TEXT|1|''|0, confidence|INTEGER|1||0, verification_status|TEXT|1|'needs-review'|0, discovered_at|TEXT|1|CURRENT_TIMESTAMP|0, last_seen_at|TEXT|1|CURRENT_TIMESTAMP|0)
discovery_reviews(id|INTEGER|0||1, observation_id|INTEGER|1||0, previous_status|TEXT|1||0, status|TEXT|1||0, reviewed_at|TEXT|1|CURRENT_TIMESTAMP|0)
discovery_runs(id|INTEGER|0||1, input_url|TEXT|1||0, host|TEXT|1||0, started_at|TEXT|1|CURRENT_TIMESTAMP|0, completed_at|TEXT|0||0, status|TEXT|1|'completed'|0, warning_count|INTEGER|1|0|0)
discovery_warnings(run_id|INTEGER|1||0, message|TEXT|1||0)
managed_tags(id|INTEGER|0||1, label|TEXT|1||0, color|TEXT|1|'slate'|0, position|INTEGER|1|0|0, hidden_at|TEXT|0||0, created_at|TEXT|1|CURRENT_TIMESTAMP|0, updated_at|TEXT|1|CURRENT_TIMESTAMP|0)
media_options(id|INTEGER|0||1, label|TEXT|1||0, position|INTEGER|1|0|0)
operational_hosts(inventory_id|INTEGER|1||1, server_id|INTEGER|1||2)
operational_inventory(id|INTEGER|0||1, kind|INTEGER|1||0, data|TEXT|1||0, credentials|BLOB|0||0, hidden|INTEGER|1|0|0, verified_at|TEXT|0||0, created_at|TEXT|1|''|0, updated_at|TEXT|1|''|0, imported_at|TEXT|0||0, last_hidden_at|TEXT|0||0, last_restored_at|TEXT|0||0, business_id|INTEGER|0||0, parent_domain_id|INTEGER|0||0)
operational_relations(id|INTEGER|0||1, source_id|INTEGER|1||0, target_id|INTEGER|1||0, kind|INTEGER|1||0, notes|TEXT|1|''|0)
operations(id|INTEGER|0||1, name|TEXT|1||0, publish_at|TEXT|1|''|0, media|TEXT|1|''|0, channel|TEXT|1|''|0, position|INTEGER|1|0|0, created_at|TEXT|1|CURRENT_TIMESTAMP|0, updated_at|TEXT|1|CURRENT_TIMESTAMP|0, archived_at|TEXT|0||0)
priority_options(id|INTEGER|0||1, label|TEXT|1||0, color|TEXT|1|'#126a57'|0, position|INTEGER|1|0|0)
project_plans(project_id|INTEGER|0||1, start_at|TEXT|1|''|0, priority|TEXT|1|'P2'|0, launch_at|TEXT|1|''|0, updated_at|TEXT|1|CURRENT_TIMESTAMP|0)
projects(id|INTEGER|0||1, name|TEXT|1||0, description|TEXT|1|''|0, position|INTEGER|1|0|0, created_at|TEXT|1|CURRENT_TIMESTAMP|0, updated_at|TEXT|1|CURRENT_TIMESTAMP|0, archived_at|TEXT|0||0)
relationships(id|INTEGER|0||1, source_asset_id|INTEGER|1||0, target_asset_id|INTEGER|1||0, kind|TEXT|1||0, created_at|TEXT|1|CURRENT_TIMESTAMP|0, archived_at|TEXT|0||0)
reminder_activity(id|INTEGER|0||1, resource_id|INTEGER|1||0, source_date|TEXT|1||0, actor|TEXT|1|'Local workspace user'|0, action|TEXT|1||0, occurred_at|TEXT|1|CURRENT_TIMESTAMP|0)
reminder_reviews(resource_type|TEXT|1||1, resource_id|INTEGER|1||2, source_date|TEXT|1||3, status|TEXT|1||0, snoozed_until|TEXT|1|''|0, reviewed_at|TEXT|0||0, updated_at|TEXT|1|CURRENT_TIMESTAMP|0)
resource_history(id|INTEGER|0||1, resource_type|TEXT|1||0, resource_id|INTEGER|1||0, action|TEXT|1||0, summary|TEXT|1||0, occurred_at|TEXT|1|CURRENT_TIMESTAMP|0)
resource_links(id|INTEGER|0||1, source_type|TEXT|1||0, source_id|INTEGER|1||0, target_type|TEXT|1||0, target_id|INTEGER|1||0, relation_type|TEXT|1||0, notes|TEXT|1|''|0, created_at|TEXT|1|CURRENT_TIMESTAMP|0, updated_at|TEXT|1|CURRENT_TIMESTAMP|0)
resource_options(id|INTEGER|0||1, kind|TEXT|1||0, label|TEXT|1||0, semantic|TEXT|1|'neutral'|0, color|TEXT|1|'slate'|0, position|INTEGER|1|0|0, is_default|INTEGER|1|0|0, hidden_at|TEXT|0||0, created_at|TEXT|1|CURRENT_TIMESTAMP|0, updated_at|TEXT|1|CURRENT_TIMESTAMP|0)
server_custom_columns(id|INTEGER|0||1, name|TEXT|1||0, position|INTEGER|1|0|0, created_at|TEXT|1|CURRENT_TIMESTAMP|0, value_type|TEXT|1|'text'|0, default_value|TEXT|1|''|0, hidden_at|TEXT|0||0)
server_custom_values(server_id|INTEGER|1||1, column_id|INTEGER|1||2, value|TEXT|1|''|0)
server_endpoints(id|INTEGER|0||1, server_id|INTEGER|1||0, port|INTEGER|1||0, transport|TEXT|1|'Unspecified'|0, protocol|TEXT|1|''|0, purpose|TEXT|1|''|0)
server_records(id|INTEGER|0||1, purpose|TEXT|1||0, ip_address|TEXT|1||0, ports|TEXT|1||0, position|INTEGER|1|0|0, created_at|TEXT|1|CURRENT_TIMESTAMP|0, updated_at|TEXT|1|CURRENT_TIMESTAMP|0, archived_at|TEXT|0||0, tags|TEXT|1|''|0, name|TEXT|1|''|0, environment|TEXT|1|'production'|0, status|TEXT|1|'active'|0)
sites(id|INTEGER|0||1, name|TEXT|1||0, url|TEXT|1||0, environment|TEXT|1|'production'|0, status|TEXT|1|'active'|0, purpose|TEXT|1|''|0, tags|TEXT|1|''|0, position|INTEGER|1|0|0, created_at|TEXT|1|CURRENT_TIMESTAMP|0, updated_at|TEXT|1|CURRENT_TIMESTAMP|0, archived_at|TEXT|0||0)
tags(id|INTEGER|0||1, name|TEXT|1||0, color|TEXT|1|'#5575b7'|0)
work_item_assets(work_item_id|INTEGER|1||1, asset_id|INTEGER|1||2, origin|TEXT|1|'direct'|0)
work_item_impact_reviews(work_item_id|INTEGER|1||1, asset_id|INTEGER|1||2, decision|TEXT|1||0, created_at|TEXT|1|CURRENT_TIMESTAMP|0)
work_item_projects(work_item_id|INTEGER|1||1, project_id|INTEGER|1||2)
work_item_servers(work_item_id|INTEGER|1||1, server_id|INTEGER|1||2)
work_items(id|INTEGER|0||1, title|TEXT|1||0, kind|TEXT|1||0, status|TEXT|1|'inbox'|0, priority|TEXT|1|'P2'|0, owner|TEXT|1|''|0, start_at|TEXT|1|''|0, due_at|TEXT|1|''|0, notes|TEXT|1|''|0, position|INTEGER|1|0|0, created_at|TEXT|1|CURRENT_TIMESTAMP|0, updated_at|TEXT|1|CURRENT_TIMESTAMP|0, archived_at|TEXT|0||0)
index assets.assets_project_active_idx(project_id, archived_at, position)
index businesses.businesses_name_unique(<expr>) unique
index checklist_items.checklist_items_work_idx(work_item_id, position, id)
index discovery_observations.discovery_observations_run_page_idx(run_id, id DESC)
index discovery_observations.discovery_observations_status_idx(verification_status)
index discovery_observations.discovery_observations_value_idx(value)
index discovery_reviews.discovery_reviews_observation_idx(observation_id, id DESC)
index operational_hosts.operational_hosts_server(server_id)
index relationships.relationships_source_idx(source_asset_id)
index relationships.relationships_target_idx(target_asset_id)
index reminder_activity.reminder_activity_resource_idx(resource_id, id)
index resource_history.resource_history_lookup(resource_type, resource_id, occurred_at DESC, id DESC)
index resource_links.resource_links_source_idx(source_type, source_id)
index resource_links.resource_links_target_idx(target_type, target_id)
index resource_options.resource_options_one_default_idx(kind) unique partial
index server_custom_values.server_custom_values_column_idx(column_id, server_id)
index server_records.server_records_active_idx(archived_at, position, id)
index sites.sites_active_idx(archived_at, position, id)
index sites.sites_name_idx(name, id)
index work_item_assets.work_item_assets_asset_idx(asset_id, work_item_id)
index work_item_impact_reviews.work_item_impact_reviews_asset_idx(asset_id, work_item_id)
index work_item_projects.work_item_projects_project_idx(project_id, work_item_id)
index work_item_servers.work_item_servers_server_idx(server_id, work_item_id)
index work_items.work_items_active_idx(archived_at, status, position, id)
trigger business_history_created|businesses
trigger business_history_hidden|businesses
trigger business_history_restored|businesses
trigger business_history_updated|businesses
trigger context_business_deleted|businesses
trigger context_business_updated|businesses
trigger context_host_added|operational_hosts
trigger context_host_removed|operational_hosts
trigger context_inventory_deleted|operational_inventory
trigger context_inventory_updated|operational_inventory
trigger context_server_deleted|server_records
trigger context_server_updated|server_records
trigger host_link_delete|operational_hosts
trigger host_link_insert|operational_hosts
trigger inventory_history_created|operational_inventory
trigger inventory_history_credentials|operational_inventory
trigger inventory_history_hidden|operational_inventory
trigger inventory_history_restored|operational_inventory
trigger inventory_history_updated|operational_inventory
trigger operational_relation_link_delete|operational_relations
trigger operational_relation_link_insert|operational_relations
trigger operational_relation_link_update|operational_relations
trigger reminder_inventory_deleted|operational_inventory
trigger resource_link_history_created|resource_links
trigger resource_link_history_deleted|resource_links
trigger resource_link_history_updated|resource_links
trigger server_custom_history_insert|server_custom_values
trigger server_custom_history_update|server_custom_values
trigger server_endpoint_insert|server_records
trigger server_endpoint_sync|server_records
trigger server_history_created|server_records
trigger server_history_hidden|server_records
trigger server_history_restored|server_records
trigger server_history_updated|server_records
)SHAPE";

}  // namespace pelvo::test
