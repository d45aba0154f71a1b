// What the records page's handlers decide: save, open, hide, restore and
// check round trips with their status texts, and relation add and delete.

#include <gtest/gtest.h>

#include "operational/inventory_records.h"
#include "operational/record_handlers.h"
#include "storage/sqlite.h"
#include "store_fixture.h"

using namespace pelvo;
using namespace pelvo::optest;

namespace {

class Handlers : public Store {
protected:
    void SetUp() override
    {
        Store::SetUp();
        web = add_server("web-1", "10.0.0.1");
    }

    static SaveRecordInput service_input(std::string name)
    {
        SaveRecordInput in;
        in.form = empty_record_form(0);
        in.form.details.name = std::move(name);
        in.form.details.ports = "443";
        in.form.details.protocol = "HTTPS";
        return in;
    }

    // Saves and returns the saved record's form.
    InventoryRecordForm saved(const SaveRecordInput& in)
    {
        auto r = save_record(db(), in);
        EXPECT_FALSE(r.is_error) << r.status;
        EXPECT_EQ(r.status, kInventorySavedText);
        return r.form.value_or(InventoryRecordForm{});
    }

    std::int64_t web = 0;
};

}  // namespace

TEST_F(Handlers, NewSaveAndOpenRoundTrip)
{
    auto fresh = new_record(1);
    ASSERT_TRUE(fresh.form.has_value());
    EXPECT_EQ(*fresh.form, empty_record_form(1));
    EXPECT_TRUE(fresh.reset_form_inputs);
    EXPECT_TRUE(fresh.refresh);
    EXPECT_TRUE(fresh.status.empty());

    auto in = service_input("api");
    in.hosting_server_ids = {web};
    in.context.owner = "Alice";
    in.context.checked = true;
    auto r = save_record(db(), in);
    EXPECT_EQ(r.status, "Inventory saved");
    EXPECT_FALSE(r.is_error);
    EXPECT_TRUE(r.reset_form_inputs);  // account texts and host choices start over
    EXPECT_TRUE(r.refresh);
    ASSERT_TRUE(r.form.has_value());
    ASSERT_TRUE(r.context.has_value());
    EXPECT_GT(r.form->id, 0);
    EXPECT_EQ(r.form->details.name, "api");
    EXPECT_EQ(r.form->details.protocol, "HTTPS");
    EXPECT_EQ(r.form->verified_at, one("SELECT date('now')"));
    EXPECT_EQ(r.context->context.owner, "Alice");
    EXPECT_EQ(one("SELECT group_concat(server_id) FROM operational_hosts WHERE inventory_id = " +
                  std::to_string(r.form->id)),
              std::to_string(web));

    // Opening it again gives the same form; nothing is said on the status line.
    auto opened = open_record(db(), r.form->id);
    EXPECT_FALSE(opened.is_error);
    EXPECT_TRUE(opened.status.empty());
    ASSERT_TRUE(opened.form.has_value());
    EXPECT_EQ(*opened.form, *r.form);

    // Saving a pending service confirms it; no checked host leaves none.
    run("UPDATE operational_inventory SET data = json_set(data, '$.pending_confirmation', json('true')) WHERE id = " +
        std::to_string(r.form->id));
    EXPECT_TRUE(open_record(db(), r.form->id).form->details.pending_confirmation);
    SaveRecordInput again;
    again.form = *open_record(db(), r.form->id).form;
    auto after = saved(again);
    EXPECT_FALSE(after.details.pending_confirmation);
    EXPECT_EQ(after.id, r.form->id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM operational_hosts WHERE inventory_id = " + std::to_string(after.id)), 0);
}

TEST_F(Handlers, SaveRefusalsKeepTheFormAndTheDatabase)
{
    auto svc = saved(service_input("api"));
    run("INSERT INTO businesses(name, archived_at) VALUES ('Old Shop', CURRENT_TIMESTAMP)");

    struct Case {
        const char* name;
        SaveRecordInput in;
        std::string status;
        bool drop_account_edit;
    };
    auto with = [&](auto change) {
        auto in = service_input("api");
        in.form.id = svc.id;
        change(in);
        return in;
    };
    const Case cases[] = {
        {"user name only", with([](SaveRecordInput& in) { in.account.username = "admin"; }),
         "Enter both username and password to replace the saved account", false},
        {"password only", with([](SaveRecordInput& in) { in.account.password = "pw"; }),
         "Enter both username and password to replace the saved account", false},
        {"account on a service",
         with([](SaveRecordInput& in) { in.account = {.username = "admin", .password = "pw"}; }),
         "Credential storage is not available on this platform", true},
        {"account on a domain",
         with([](SaveRecordInput& in) {
             in.form = empty_record_form(1);
             in.form.details.name = "a.example.com";
             in.account = {.username = "admin", .password = "pw"};
         }),
         "Credentials belong to service records", true},
        {"hidden business, any case", with([](SaveRecordInput& in) { in.form.details.business = "  old shop "; }),
         "This business is hidden; restore it or choose another name", false},
        {"bad ports", with([](SaveRecordInput& in) { in.form.details.ports = "http"; }),
         "Ports must be comma-separated numbers from 1 to 65535", false},
        {"record hidden meanwhile", with([&](SaveRecordInput& in) { in.form.id = 987654321012LL; }),
         "Record is hidden, missing, or has a different type", false},
    };
    auto before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = save_record(db(), c.in);
        EXPECT_TRUE(r.is_error);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.drop_account_edit, c.drop_account_edit);
        EXPECT_FALSE(r.form.has_value());  // the user's input stays in the form
        EXPECT_FALSE(r.reset_form_inputs);
        EXPECT_EQ(snapshot(), before);
    }

    // Ticked removal wins over typed texts, which are then dropped with the save.
    run("UPDATE operational_inventory SET credentials = x'01' WHERE id = " + std::to_string(svc.id));
    auto in = with([](SaveRecordInput& in) { in.account = {.username = "admin", .password = "pw", .remove_saved = true}; });
    auto r = save_record(db(), in);
    EXPECT_EQ(r.status, "Inventory saved");
    EXPECT_TRUE(r.reset_form_inputs);
    EXPECT_FALSE(r.form->has_credentials);
}

TEST_F(Handlers, OpenVanishedOrUnreadable)
{
    auto svc = saved(service_input("api"));
    auto gone = open_record(db(), 987654321012LL);  // beyond 32 bits: never narrowed onto another row
    EXPECT_TRUE(gone.is_error);
    EXPECT_EQ(gone.status, "Record no longer exists");
    EXPECT_FALSE(gone.form.has_value());
    EXPECT_TRUE(gone.reset_form_inputs);
    EXPECT_TRUE(gone.refresh);

    // An unreadable stored context: the record opens with an empty section
    // and says so; a save would store the empty section over it, so it is
    // refused and the stored rows stay.
    run("INSERT OR REPLACE INTO asset_context(resource_type, resource_id, data) VALUES('service', " +
        std::to_string(svc.id) + ", '{\"owner\":7}')");
    auto r = open_record(db(), svc.id);
    EXPECT_TRUE(r.is_error);
    EXPECT_EQ(r.status, "JSON data is invalid: maintenance context of service " + std::to_string(svc.id));
    ASSERT_TRUE(r.form.has_value());
    EXPECT_EQ(r.form->details.name, "api");
    EXPECT_EQ(r.context->context, AssetContext{});

    const std::string before = snapshot();
    SaveRecordInput in;
    in.form = *r.form;
    in.context.owner = "Bob";
    auto s = save_record(db(), in);
    EXPECT_TRUE(s.is_error);
    EXPECT_EQ(s.status, "JSON data is invalid: maintenance context of service " + std::to_string(svc.id));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Handlers, HideRestoreAndCheck)
{
    auto svc = saved(service_input("api"));

    auto hidden = set_record_hidden(db(), svc.id, true, 0);
    EXPECT_FALSE(hidden.is_error);
    EXPECT_TRUE(hidden.status.empty());
    ASSERT_TRUE(hidden.form.has_value());
    EXPECT_EQ(*hidden.form, empty_record_form(0));  // whatever record was open
    EXPECT_TRUE(hidden.reset_form_inputs);
    EXPECT_EQ(one("SELECT hidden FROM operational_inventory WHERE id = " + std::to_string(svc.id)), "1");

    // A hidden record can be opened but not checked.
    EXPECT_FALSE(open_record(db(), svc.id).is_error);
    auto refused = mark_record_checked(db(), svc.id);
    EXPECT_TRUE(refused.is_error);
    EXPECT_EQ(refused.status, "Inventory record is hidden or no longer exists");
    EXPECT_FALSE(refused.form.has_value());

    auto restored = set_record_hidden(db(), svc.id, false, 1);
    EXPECT_EQ(restored.form->kind, 1);
    EXPECT_EQ(one("SELECT hidden FROM operational_inventory WHERE id = " + std::to_string(svc.id)), "0");

    auto gone = set_record_hidden(db(), 987654321012LL, true, 0);
    EXPECT_TRUE(gone.is_error);
    EXPECT_EQ(gone.status, "Inventory record no longer exists");
    EXPECT_FALSE(gone.form.has_value());

    run("UPDATE operational_inventory SET data = json_set(data, '$.pending_confirmation', json('true')) WHERE id = " +
        std::to_string(svc.id));
    auto checked = mark_record_checked(db(), svc.id);
    EXPECT_FALSE(checked.is_error);
    EXPECT_EQ(checked.status, "Inventory marked as checked");
    ASSERT_TRUE(checked.form.has_value());
    EXPECT_FALSE(checked.form->details.pending_confirmation);
    EXPECT_EQ(checked.form->verified_at, one("SELECT date('now')"));
    EXPECT_EQ(checked.context->verified_by, "");
    EXPECT_TRUE(checked.context->verified_at.has_value());
}

TEST_F(Handlers, RelationsAddAndDelete)
{
    auto a = saved(service_input("a")).id;
    auto b = saved(service_input("b")).id;
    auto c = saved(service_input("c")).id;
    std::vector<RecordChoice> targets = {{"b", b, false}, {"c", c, false}};

    auto none = add_relation(db(), {}, 0, a, 0, "x");
    EXPECT_EQ(none.status, "Add another service first");
    EXPECT_TRUE(none.is_error);
    EXPECT_FALSE(none.clear_notes);
    EXPECT_EQ(add_relation(db(), targets, 2, a, 0, "").status, "Add another service first");

    // A negative index picks the first target; the same pair and kind twice
    // keeps one relation with the second notes.
    for (const char* notes : {"first", "second"}) {
        auto r = add_relation(db(), targets, -3, a, 1, notes);
        EXPECT_FALSE(r.is_error) << r.status;
        EXPECT_TRUE(r.status.empty());
        EXPECT_TRUE(r.clear_notes);
        EXPECT_TRUE(r.refresh);
    }
    EXPECT_EQ(rows("SELECT source_id = " + std::to_string(a) + ", target_id = " + std::to_string(b) +
                   ", kind, notes FROM operational_relations"),
              Rows{"1|1|1|second"});

    struct Case {
        const char* name;
        int kind;
        std::int64_t source;
        std::string notes;
        std::string status;
    };
    const Case cases[] = {
        {"kind above 3", 4, a, "", "Choose another service and keep relation notes under 2048 characters"},
        {"negative kind", -1, a, "", "Choose another service and keep relation notes under 2048 characters"},
        {"notes too long", 0, a, std::string(2049, 'n'),
         "Choose another service and keep relation notes under 2048 characters"},
        {"new record as source", 0, 0, "", "Relations require two active service records"},
    };
    auto before = snapshot();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto r = add_relation(db(), targets, 1, k.source, k.kind, k.notes);
        EXPECT_TRUE(r.is_error);
        EXPECT_EQ(r.status, k.status);
        EXPECT_FALSE(r.clear_notes);
        EXPECT_EQ(snapshot(), before);
    }

    auto rel = count("SELECT id FROM operational_relations");
    auto other = delete_relation(db(), rel, c);  // c is no end of it
    EXPECT_FALSE(other.is_error);
    EXPECT_TRUE(other.refresh);
    EXPECT_EQ(count("SELECT COUNT(*) FROM operational_relations"), 1);
    EXPECT_TRUE(delete_relation(db(), rel, b).refresh);
    EXPECT_EQ(count("SELECT COUNT(*) FROM operational_relations"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM resource_links WHERE source_type = 'service'"), 0);
}
