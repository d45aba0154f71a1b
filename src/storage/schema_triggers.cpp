// Every trigger of the schema. They keep history, endpoints, links and the
// verification state correct for any writer, so no caller repeats that work.
// Only built-in, innocuous functions and json_each are used, which keeps them
// working on connections with trusted_schema off.

#include "storage/schema_sql.h"

namespace pelvo::schema {

// The ports text is read as a JSON array once its blanks are removed.
const char* const kEndpointTriggers = R"SQL(
CREATE TRIGGER server_endpoint_insert AFTER INSERT ON server_records
BEGIN
    INSERT INTO server_endpoints(server_id, port)
    SELECT NEW.id, CAST(j.value AS INTEGER)
    FROM json_each('[' || replace(NEW.ports, ' ', '') || ']') AS j;
END;
CREATE TRIGGER server_endpoint_sync AFTER UPDATE OF ports ON server_records
BEGIN
    DELETE FROM server_endpoints
    WHERE server_id = NEW.id
      AND port NOT IN (SELECT CAST(j.value AS INTEGER)
                       FROM json_each('[' || replace(NEW.ports, ' ', '') || ']') AS j);
    INSERT INTO server_endpoints(server_id, port)
    SELECT DISTINCT NEW.id, CAST(j.value AS INTEGER)
    FROM json_each('[' || replace(NEW.ports, ' ', '') || ']') AS j
    WHERE NOT EXISTS (SELECT 1 FROM server_endpoints e
                      WHERE e.server_id = NEW.id AND e.port = CAST(j.value AS INTEGER));
END;
)SQL";

// IS NOT compares NULLs as values, so saving a record unchanged adds no 'updated' entry. One
// statement can add two entries: a server renamed and archived together gets 'updated' and
// 'hidden'. The inventory triggers write timestamps back to their own table; their WHEN conditions
// ignore those columns, so these writes add no history. Triggers also chain: a new service
// relation inserts a resource link, whose trigger adds a 'linked' entry at each end. A relation
// inserted onto an existing link only replaces its notes. Credential entries record that a change
// happened, never the values.
const char* const kHistoryTriggers = R"SQL(
CREATE TRIGGER IF NOT EXISTS server_history_created AFTER INSERT ON server_records
BEGIN
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES ('server', NEW.id, 'created', 'Server added');
END;
CREATE TRIGGER IF NOT EXISTS server_history_updated AFTER UPDATE ON server_records
WHEN OLD.name IS NOT NEW.name OR OLD.purpose IS NOT NEW.purpose OR OLD.tags IS NOT NEW.tags
  OR OLD.ip_address IS NOT NEW.ip_address OR OLD.ports IS NOT NEW.ports
  OR OLD.environment IS NOT NEW.environment OR OLD.status IS NOT NEW.status
BEGIN
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES ('server', NEW.id, 'updated', 'Server details updated');
END;
CREATE TRIGGER IF NOT EXISTS server_history_hidden AFTER UPDATE OF archived_at ON server_records
WHEN OLD.archived_at IS NOT NEW.archived_at AND NEW.archived_at IS NOT NULL
BEGIN
    INSERT INTO resource_history(resource_type, resource_id, action, summary, occurred_at)
    VALUES ('server', NEW.id, 'hidden', 'Server hidden', NEW.archived_at);
END;
CREATE TRIGGER IF NOT EXISTS server_history_restored AFTER UPDATE OF archived_at ON server_records
WHEN OLD.archived_at IS NOT NEW.archived_at AND NEW.archived_at IS NULL
BEGIN
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES ('server', NEW.id, 'restored', 'Server restored');
END;

CREATE TRIGGER IF NOT EXISTS inventory_history_created AFTER INSERT ON operational_inventory
BEGIN
    UPDATE operational_inventory SET created_at = CURRENT_TIMESTAMP, updated_at = CURRENT_TIMESTAMP
    WHERE id = NEW.id;
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES (CASE NEW.kind WHEN 0 THEN 'service' ELSE 'domain' END, NEW.id, 'created',
            CASE NEW.kind WHEN 0 THEN 'Service added' ELSE 'Domain added' END);
END;
CREATE TRIGGER IF NOT EXISTS inventory_history_updated AFTER UPDATE ON operational_inventory
WHEN OLD.data IS NOT NEW.data OR OLD.business_id IS NOT NEW.business_id
  OR OLD.parent_domain_id IS NOT NEW.parent_domain_id
BEGIN
    UPDATE operational_inventory SET updated_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES (CASE NEW.kind WHEN 0 THEN 'service' ELSE 'domain' END, NEW.id, 'updated',
            CASE NEW.kind WHEN 0 THEN 'Service details updated' ELSE 'Domain details updated' END);
END;
CREATE TRIGGER IF NOT EXISTS inventory_history_credentials AFTER UPDATE OF credentials ON operational_inventory
WHEN OLD.credentials IS NOT NEW.credentials
BEGIN
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES ('service', NEW.id, 'credential_updated', 'Access account changed; secret values are not recorded');
END;
CREATE TRIGGER IF NOT EXISTS inventory_history_hidden AFTER UPDATE OF hidden ON operational_inventory
WHEN OLD.hidden IS NOT NEW.hidden AND NEW.hidden = 1
BEGIN
    UPDATE operational_inventory SET last_hidden_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES (CASE NEW.kind WHEN 0 THEN 'service' ELSE 'domain' END, NEW.id, 'hidden', 'Record hidden');
END;
CREATE TRIGGER IF NOT EXISTS inventory_history_restored AFTER UPDATE OF hidden ON operational_inventory
WHEN OLD.hidden IS NOT NEW.hidden AND NEW.hidden = 0
BEGIN
    UPDATE operational_inventory SET last_restored_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES (CASE NEW.kind WHEN 0 THEN 'service' ELSE 'domain' END, NEW.id, 'restored', 'Record restored');
END;

CREATE TRIGGER IF NOT EXISTS business_history_created AFTER INSERT ON businesses
BEGIN
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES ('business', NEW.id, 'created', 'Business added');
END;
CREATE TRIGGER IF NOT EXISTS business_history_updated AFTER UPDATE ON businesses
WHEN OLD.name IS NOT NEW.name OR OLD.notes IS NOT NEW.notes OR OLD.tags IS NOT NEW.tags
BEGIN
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES ('business', NEW.id, 'updated', 'Business details updated');
END;
CREATE TRIGGER IF NOT EXISTS business_history_hidden AFTER UPDATE OF archived_at ON businesses
WHEN OLD.archived_at IS NOT NEW.archived_at AND NEW.archived_at IS NOT NULL
BEGIN
    INSERT INTO resource_history(resource_type, resource_id, action, summary, occurred_at)
    VALUES ('business', NEW.id, 'hidden', 'Business hidden', NEW.archived_at);
END;
CREATE TRIGGER IF NOT EXISTS business_history_restored AFTER UPDATE OF archived_at ON businesses
WHEN OLD.archived_at IS NOT NEW.archived_at AND NEW.archived_at IS NULL
BEGIN
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES ('business', NEW.id, 'restored', 'Business restored');
END;

CREATE TRIGGER IF NOT EXISTS resource_link_history_created AFTER INSERT ON resource_links
BEGIN
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES (NEW.source_type, NEW.source_id, 'linked', 'Relationship added: ' || NEW.relation_type);
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES (NEW.target_type, NEW.target_id, 'linked', 'Relationship added: ' || NEW.relation_type);
END;
CREATE TRIGGER IF NOT EXISTS resource_link_history_deleted AFTER DELETE ON resource_links
BEGIN
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES (OLD.source_type, OLD.source_id, 'unlinked', 'Relationship removed: ' || OLD.relation_type);
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES (OLD.target_type, OLD.target_id, 'unlinked', 'Relationship removed: ' || OLD.relation_type);
END;
CREATE TRIGGER IF NOT EXISTS resource_link_history_updated AFTER UPDATE ON resource_links
WHEN OLD.relation_type IS NOT NEW.relation_type OR OLD.notes IS NOT NEW.notes
BEGIN
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES (NEW.source_type, NEW.source_id, 'linked', 'Relationship updated: ' || NEW.relation_type);
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES (NEW.target_type, NEW.target_id, 'linked', 'Relationship updated: ' || NEW.relation_type);
END;

CREATE TRIGGER IF NOT EXISTS operational_relation_link_insert AFTER INSERT ON operational_relations
BEGIN
    INSERT INTO resource_links(source_type, source_id, target_type, target_id, relation_type, notes)
    VALUES ('service', NEW.source_id, 'service', NEW.target_id,
            CASE NEW.kind WHEN 0 THEN 'depends_on' WHEN 1 THEN 'replicates_to'
                          WHEN 2 THEN 'fails_over_to' ELSE 'balances_to' END,
            NEW.notes)
    ON CONFLICT(source_type, source_id, target_type, target_id, relation_type)
    DO UPDATE SET notes = excluded.notes;
END;
CREATE TRIGGER IF NOT EXISTS operational_relation_link_update AFTER UPDATE ON operational_relations
BEGIN
    UPDATE resource_links SET notes = NEW.notes, updated_at = CURRENT_TIMESTAMP
    WHERE source_type = 'service' AND source_id = NEW.source_id
      AND target_type = 'service' AND target_id = NEW.target_id
      AND relation_type = CASE NEW.kind WHEN 0 THEN 'depends_on' WHEN 1 THEN 'replicates_to'
                                        WHEN 2 THEN 'fails_over_to' ELSE 'balances_to' END;
END;
CREATE TRIGGER IF NOT EXISTS operational_relation_link_delete AFTER DELETE ON operational_relations
BEGIN
    DELETE FROM resource_links
    WHERE source_type = 'service' AND source_id = OLD.source_id
      AND target_type = 'service' AND target_id = OLD.target_id
      AND relation_type = CASE OLD.kind WHEN 0 THEN 'depends_on' WHEN 1 THEN 'replicates_to'
                                        WHEN 2 THEN 'fails_over_to' ELSE 'balances_to' END;
END;

CREATE TRIGGER IF NOT EXISTS host_link_insert AFTER INSERT ON operational_hosts
BEGIN
    INSERT INTO resource_links(source_type, source_id, target_type, target_id, relation_type)
    SELECT CASE i.kind WHEN 0 THEN 'service' ELSE 'domain' END, NEW.inventory_id, 'server', NEW.server_id,
           CASE i.kind WHEN 0 THEN 'hosted_on' ELSE 'origin_on' END
    FROM operational_inventory i
    WHERE i.id = NEW.inventory_id
      AND NOT EXISTS (SELECT 1 FROM resource_links l
                      WHERE l.source_type = CASE i.kind WHEN 0 THEN 'service' ELSE 'domain' END
                        AND l.source_id = NEW.inventory_id
                        AND l.target_type = 'server' AND l.target_id = NEW.server_id
                        AND l.relation_type = CASE i.kind WHEN 0 THEN 'hosted_on' ELSE 'origin_on' END);
END;
CREATE TRIGGER IF NOT EXISTS host_link_delete AFTER DELETE ON operational_hosts
BEGIN
    DELETE FROM resource_links
    WHERE source_type IN ('service', 'domain') AND source_id = OLD.inventory_id
      AND target_type = 'server' AND target_id = OLD.server_id
      AND relation_type IN ('hosted_on', 'origin_on');
END;

CREATE TRIGGER IF NOT EXISTS server_custom_history_insert AFTER INSERT ON server_custom_values
BEGIN
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES ('server', NEW.server_id, 'updated', 'Server custom field added');
END;
CREATE TRIGGER IF NOT EXISTS server_custom_history_update AFTER UPDATE ON server_custom_values
WHEN OLD.value IS NOT NEW.value
BEGIN
    INSERT INTO resource_history(resource_type, resource_id, action, summary)
    VALUES ('server', NEW.server_id, 'updated', 'Server custom field updated');
END;
)SQL";

// A verification holds only for the facts it was made on, so a real change to them clears it,
// while saving equal values keeps it. For inventory the state is held in asset_context and in the
// row itself, and both must be cleared together. Clearing verified_at does not set off
// context_inventory_updated again, as that fires only on writes to data. Adding or removing a host
// counts as a change to the service or domain, not to the server. Deleting a server, inventory row
// or business also deletes its context, which a new record with the same id would otherwise take
// over.
const char* const kContextTriggers = R"SQL(
CREATE TRIGGER IF NOT EXISTS context_server_updated
AFTER UPDATE OF name, purpose, tags, ip_address, ports, environment, status ON server_records
WHEN OLD.name IS NOT NEW.name OR OLD.purpose IS NOT NEW.purpose OR OLD.tags IS NOT NEW.tags
  OR OLD.ip_address IS NOT NEW.ip_address OR OLD.ports IS NOT NEW.ports
  OR OLD.environment IS NOT NEW.environment OR OLD.status IS NOT NEW.status
BEGIN
    UPDATE asset_context SET verified_at = NULL, verified_by = ''
    WHERE resource_type = 'server' AND resource_id = NEW.id;
END;
CREATE TRIGGER IF NOT EXISTS context_server_deleted AFTER DELETE ON server_records
BEGIN
    DELETE FROM asset_context WHERE resource_type = 'server' AND resource_id = OLD.id;
END;
CREATE TRIGGER IF NOT EXISTS context_inventory_updated AFTER UPDATE OF data ON operational_inventory
WHEN OLD.data IS NOT NEW.data
BEGIN
    UPDATE asset_context SET verified_at = NULL, verified_by = ''
    WHERE resource_type = CASE NEW.kind WHEN 0 THEN 'service' ELSE 'domain' END AND resource_id = NEW.id;
    UPDATE operational_inventory SET verified_at = NULL WHERE id = NEW.id;
END;
CREATE TRIGGER IF NOT EXISTS context_inventory_deleted AFTER DELETE ON operational_inventory
BEGIN
    DELETE FROM asset_context
    WHERE resource_type = CASE OLD.kind WHEN 0 THEN 'service' ELSE 'domain' END AND resource_id = OLD.id;
END;
CREATE TRIGGER IF NOT EXISTS context_business_updated AFTER UPDATE OF name, tags, notes ON businesses
WHEN OLD.name IS NOT NEW.name OR OLD.tags IS NOT NEW.tags OR OLD.notes IS NOT NEW.notes
BEGIN
    UPDATE asset_context SET verified_at = NULL, verified_by = ''
    WHERE resource_type = 'business' AND resource_id = NEW.id;
END;
CREATE TRIGGER IF NOT EXISTS context_business_deleted AFTER DELETE ON businesses
BEGIN
    DELETE FROM asset_context WHERE resource_type = 'business' AND resource_id = OLD.id;
END;
CREATE TRIGGER IF NOT EXISTS context_host_added AFTER INSERT ON operational_hosts
BEGIN
    UPDATE asset_context SET verified_at = NULL, verified_by = ''
    WHERE resource_type IN ('service', 'domain') AND resource_id = NEW.inventory_id;
    UPDATE operational_inventory SET verified_at = NULL WHERE id = NEW.inventory_id;
END;
CREATE TRIGGER IF NOT EXISTS context_host_removed AFTER DELETE ON operational_hosts
BEGIN
    UPDATE asset_context SET verified_at = NULL, verified_by = ''
    WHERE resource_type IN ('service', 'domain') AND resource_id = OLD.inventory_id;
    UPDATE operational_inventory SET verified_at = NULL WHERE id = OLD.inventory_id;
END;
)SQL";

// Both reminder tables are matched by id alone, without a type, so resource_id must hold inventory
// ids there. Without this cleanup, a later inventory row given the same id would take over the old
// reviews and activity. Hiding a record is an update and leaves them in place.
const char* const kReminderTrigger = R"SQL(
CREATE TRIGGER IF NOT EXISTS reminder_inventory_deleted AFTER DELETE ON operational_inventory
BEGIN
    DELETE FROM reminder_reviews WHERE resource_id = OLD.id;
    DELETE FROM reminder_activity WHERE resource_id = OLD.id;
END;
)SQL";

}  // namespace pelvo::schema
