/*
 * Turns the record form's actions into database calls and packs each outcome into a plain result
 * struct that tells the caller what to show, reset and refresh. Opening goes through
 * open_inventory_record, which finds the record and its context, and opened_result, which turns
 * that into a form or an error; saving and marking as checked reuse both after their write. Writes
 * run inside db::save_when_unlocked, and the record is read again only once the write has
 * succeeded. A failed write gives an error and no form, while a failed read after a good write
 * still reports the change as stored.
 */
#include "operational/record_handlers.h"

#include <algorithm>

#include "operational/inventory_save.h"
#include "operational/service_relations.h"
#include "operational/verification.h"
#include "storage/sqlite.h"

namespace pelvo {

namespace {

// Form, context and refresh keep their defaults, so a refused action leaves the form on screen as
// it is.
RecordActionResult error_result(const AppError& e)
{
    RecordActionResult r;
    r.status = e.message();
    r.is_error = true;
    return r;
}

AssetContextRecord empty_context(int kind, std::int64_t id)
{
    AssetContextRecord c;
    c.resource_type = std::string(inventory_type_text(kind));
    c.resource_id = id;
    return c;
}

// A stored change whose record could not be read again after it.
RecordActionResult stored_unread(std::string_view done, const AppError& error)
{
    RecordActionResult r;
    r.status = std::string(done);
    r.stored = std::string(done);
    // The failure travels in reread while is_error stays false, because the change itself went
    // through.
    r.reread = fail(error);
    // The list shows the change all the same.
    r.refresh = true;
    return r;
}

// Works out the account flag from the change alone, for when the record cannot be read back. Keep
// leaves the switch and returns the earlier value, so true stays true; Remove gives false whatever
// it was.
bool has_credentials_after(const CredentialChange& change, bool before)
{
    switch (change.kind) {
    case CredentialChange::Kind::Replace:
        return true;
    case CredentialChange::Kind::Remove:
        return false;
    case CredentialChange::Kind::Keep:
        break;
    }
    return before;
}

RecordActionResult opened_result(Result<OpenedRecord> opened)
{
    RecordActionResult r;
    // Set before the check, so a failed open resets the inputs too.
    r.reset_form_inputs = true;
    if (!opened) {
        r.status = opened.error().message();
        r.is_error = true;
        // A listing failure stops here; a vanished record still refreshes
        // the page, which no longer lists it.
        r.refresh = opened.error().kind == ErrorKind::Refused && opened.error().text == kRecordGoneText;
        // The kind and the text must both match for a record to count as gone, so a refusal with
        // another text is reported as a read error.
        if (!r.refresh)
            r.read_error = opened.error();
        return r;
    }
    r.form = std::move(opened->form);
    r.context = std::move(opened->context);
    // The record itself was read, so its form is still shown, with an empty context. The is_error
    // set here also keeps save_record and mark_record_checked from replacing this message with
    // their success text.
    if (opened->context_error) {
        r.status = opened->context_error->message();
        r.is_error = true;
    }
    r.refresh = true;
    return r;
}

}  // namespace

InventoryRecordForm record_form_of(const InventoryRecord& record)
{
    InventoryRecordForm f;
    f.details = record.to_details();
    // A record without a verified_at shows an empty text.
    f.verified_at = record.verified_at().value_or("");
    f.id = record.id;
    f.kind = record.kind;
    f.has_credentials = record.has_credentials;
    return f;
}

InventoryRecordForm empty_record_form(int kind)
{
    InventoryRecordForm f;
    f.kind = kind;
    return f;
}

Details details_of(const InventoryRecordForm& f)
{
    Details d = f.details;
    // Cleared on a copy, so the caller's form is untouched. save_record uses this both for what it
    // stores and for the form it falls back to, which keeps the two alike.
    d.pending_confirmation = false;
    return d;
}

Result<OpenedRecord> open_inventory_record(sqlite3* db, std::int64_t id)
{
    // Reads the whole list and searches it by id, so a failure in listing fails the open even when
    // the wanted record is fine.
    auto records = list_inventory_records(db);
    if (!records)
        return fail(records.error());
    auto it = std::ranges::find(*records, id, &InventoryRecord::id);
    if (it == records->end())
        return fail(AppError::refused(kRecordGoneText));
    OpenedRecord opened{record_form_of(*it), {}, std::nullopt};
    auto context = load_asset_context(db, inventory_type_text(it->kind), id);
    if (context) {
        opened.context = std::move(*context);
    } else if (context.error().kind == ErrorKind::Json) {
        // Only unreadable JSON is tolerated. The empty context carries the same kind and id, so it
        // still belongs to this record.
        opened.context = empty_context(it->kind, id);
        opened.context_error = context.error();
    } else {
        // Any other failure says nothing about the stored context, so the open fails instead of
        // showing an empty one that a later save could write over it.
        return fail(context.error());
    }
    return opened;
}

RecordActionResult new_record(int kind)
{
    RecordActionResult r;
    r.form = empty_record_form(kind);
    r.context = empty_context(kind, 0);
    r.reset_form_inputs = true;
    r.refresh = true;
    return r;
}

RecordActionResult open_record(sqlite3* db, std::int64_t id) { return opened_result(open_inventory_record(db, id)); }

RecordActionResult save_record(sqlite3* db, const SaveRecordInput& input)
{
    // Decided before anything is written: a refused account stops the whole save, and the other
    // fields are not stored either.
    auto decision = decide_credential_change(input.account, input.form.kind);
    if (!decision.change) {
        auto r = error_result(decision.change.error());
        r.drop_account_edit = decision.drop_account_edit;
        return r;
    }
    // The save waits for another program's lock; the read after it does not.
    auto id = db::save_when_unlocked([&] {
        return save_inventory_record(db, input.form.id, input.form.kind, details_of(input.form),
                                     input.hosting_server_ids, *decision.change, input.context);
    });
    if (!id)
        return error_result(id.error());
    // Reopened by the id the store returned, not by the one in the form.
    auto opened = open_inventory_record(db, *id);
    if (!opened) {
        // The form becomes the stored record as it was saved: saving it
        // again must update it, never store it a second time.
        auto r = stored_unread(kInventorySavedText, opened.error());
        r.form = input.form;
        r.form->id = *id;
        r.form->details = details_of(input.form);
        r.form->has_credentials = has_credentials_after(*decision.change, input.form.has_credentials);
        r.drop_account_edit = true;
        return r;
    }
    auto r = opened_result(std::move(opened));
    // With an unreadable context the status line keeps that error, while stored below still says
    // the record was saved.
    if (!r.is_error)
        r.status = kInventorySavedText;
    r.stored = kInventorySavedText;
    return r;
}

RecordActionResult set_record_hidden(sqlite3* db, std::int64_t id, bool hidden, int form_kind)
{
    const Status stored = db::save_when_unlocked([&]() -> Status {
        auto tx = db::Transaction::begin(db);
        if (!tx)
            return fail(tx.error());
        if (auto s = db::execute(db, "UPDATE operational_inventory SET hidden=?1 WHERE id=?2", hidden, id); !s)
            return s;
        // SQLite counts a matched row even when the value stays the same, so hiding a hidden
        // record still gives 1. A count of 0 means the id matches no row, and the function returns
        // without committing.
        if (sqlite3_changes(db) != 1)
            return fail(AppError::refused(kHiddenRecordGoneText));
        return tx->commit();
    });
    if (!stored)
        return error_result(stored.error());
    // Starts from an empty form of form_kind, which need not be the kind of the record changed.
    // The status stays empty; only stored names the change.
    auto r = new_record(form_kind);
    r.stored = hidden ? kRecordHiddenText : kRecordRestoredText;
    return r;
}

RecordActionResult mark_record_checked(sqlite3* db, std::int64_t form_id)
{
    if (auto s = db::save_when_unlocked([&] { return mark_inventory_record_checked(db, form_id); }); !s)
        return error_result(s.error());
    auto opened = open_inventory_record(db, form_id);
    // No form is set here, unlike in save_record: the form on screen already has this id.
    if (!opened)
        return stored_unread(kInventoryCheckedText, opened.error());
    auto r = opened_result(std::move(opened));
    if (!r.is_error)
        r.status = kInventoryCheckedText;
    r.stored = kInventoryCheckedText;
    return r;
}

RelationActionResult add_relation(sqlite3* db, const std::vector<RecordChoice>& targets, int target_index,
                                  std::int64_t source_id, int kind_index, std::string_view notes)
{
    // An index of -1 becomes 0. With no targets, 0 >= 0 is refused before the database is touched;
    // with two targets, index 2 is refused the same way.
    auto index = static_cast<std::size_t>(std::max(target_index, 0));
    if (index >= targets.size())
        return {kNoRelationTargetText, true, false, false};
    // A negative kind must not wrap into a valid one.
    auto kind = kind_index < 0 ? std::uint32_t{4} : static_cast<std::uint32_t>(kind_index);
    if (auto s = db::save_when_unlocked([&] { return add_service_relation(db, source_id, targets[index].id, kind, notes); });
        !s)
        return {s.error().message(), true, false, false};
    // The notes are cleared only after a stored relation, so a refused one can be tried again
    // without retyping them.
    return {"", false, true, true};
}

RelationActionResult delete_relation(sqlite3* db, std::int64_t relation_id, std::int64_t form_id)
{
    if (auto s = db::save_when_unlocked([&] { return delete_service_relation(db, relation_id, form_id); }); !s)
        return {s.error().message(), true, false, false};
    return {"", false, false, true};
}

}  // namespace pelvo
