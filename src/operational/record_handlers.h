#pragma once

// The decisions behind the records page's handlers (new, open, save, hide or
// restore, mark checked, relations), apart from the window. Each returns what
// the records controller copies into its properties; the controller then
// rebuilds the page with `refresh_inventory_view` when asked to.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operational/inventory_records.h"
#include "operational/inventory_view.h"
#include "operational/saved_account.h"
#include "storage/app_error.h"
#include "storage/asset_context.h"
#include "storage/form_records.h"
#include "storage/inventory_details.h"

struct sqlite3;

namespace pelvo {

inline constexpr const char* kRecordGoneText = "Record no longer exists";
inline constexpr const char* kHiddenRecordGoneText = "Inventory record no longer exists";
inline constexpr const char* kInventorySavedText = "Inventory saved";
inline constexpr const char* kInventoryCheckedText = "Inventory marked as checked";
inline constexpr const char* kNoRelationTargetText = "Add another service first";

struct RecordActionResult {
    std::string status;  // empty: the status line stays as it is
    bool is_error = false;
    // The form to show (a record, or an empty form of a kind) and its
    // responsibility section; nullopt leaves the form as it is.
    std::optional<InventoryRecordForm> form;
    std::optional<AssetContextRecord> context;
    // A form was opened: empty both account texts, close the account edit
    // area, clear the removal mark, set the relation target index to 0,
    // empty the relation notes and the host choices (rebuilt by the refresh).
    bool reset_form_inputs = false;
    // Empty the typed account and turn the account edit off (a refusal no
    // retry can overcome; see CredentialDecision).
    bool drop_account_edit = false;
    bool refresh = false;
    // A change was stored (`status` says which) but the record could not be
    // read again: shown as stored, with what failed.
    Status reread;
    // The change stored, if any: the page follows it. The status line says
    // it or, when it leaves it unsaid, says it only when the page cannot be
    // read again after it.
    std::string stored;
    // The record could not be read (it is not gone): nothing of it is shown.
    std::optional<AppError> read_error;
};

struct RelationActionResult {
    std::string status;  // empty: the status line stays as it is
    bool is_error = false;
    bool clear_notes = false;
    bool refresh = false;
};

// The form of a stored record, and the empty form of a kind.
InventoryRecordForm record_form_of(const InventoryRecord& record);
InventoryRecordForm empty_record_form(int kind);
// The form's fourteen texts as details; saving always confirms a pending service.
Details details_of(const InventoryRecordForm& form);

struct OpenedRecord {
    InventoryRecordForm form;
    AssetContextRecord context;
    // The stored context could not be read: the form shows an empty one,
    // which the next save stores in its place.
    std::optional<AppError> context_error;
};

// A record of any kind, hidden or not; a missing id is refused with
// "Record no longer exists".
Result<OpenedRecord> open_inventory_record(sqlite3* db, std::int64_t id);

// newRecord: an empty form of the kind.
RecordActionResult new_record(int kind);
// openRecord: the record's form, or, when it is gone, the old form kept
// with "Record no longer exists" on the status line; a failed read gives
// `read_error` and no form.
RecordActionResult open_record(sqlite3* db, std::int64_t id);

struct SaveRecordInput {
    InventoryRecordForm form;
    std::vector<std::int64_t> hosting_server_ids;  // checked host choices, in list order
    ResponsibilityInfo context;
    AccountFields account;
};

// saveRecord: the account decision, then the store; on success the saved
// record is reopened with "Inventory saved". When it cannot be reopened the
// form keeps what it stored under the stored id, so the next save updates
// that record, and the typed account is dropped (it is stored).
RecordActionResult save_record(sqlite3* db, const SaveRecordInput& input);

// setRecordHidden: hides or restores, then an empty form of the form's kind.
inline constexpr const char* kRecordHiddenText = "Inventory record hidden";
inline constexpr const char* kRecordRestoredText = "Inventory record restored";
RecordActionResult set_record_hidden(sqlite3* db, std::int64_t id, bool hidden, int form_kind);

// markRecordChecked: the record in the form checked today, reopened; the
// form stays as it is when it cannot be.
RecordActionResult mark_record_checked(sqlite3* db, std::int64_t form_id);

// add-service-relation: from the service in the form to the chosen target
// (a negative index counts as 0). Nothing to choose: "Add another service first".
RelationActionResult add_relation(sqlite3* db, const std::vector<RecordChoice>& targets, int target_index,
                                  std::int64_t source_id, int kind_index, std::string_view notes);

// delete-service-relation: only through one of its two ends; other ids
// just refresh.
RelationActionResult delete_relation(sqlite3* db, std::int64_t relation_id, std::int64_t form_id);

}  // namespace pelvo
