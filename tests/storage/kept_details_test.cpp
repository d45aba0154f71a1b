// The kept form of a service or domain: every text, date, flag and hosting
// server comes back as given, whatever its length or bytes; copies and moves
// keep it; renaming keeps the stored name; the parsed views match the
// editable reader.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "storage/kept_details.h"

using namespace pelvo;

namespace {

// Owns the texts a record is built from, so the views handed over in make() stay valid and the
// results can be compared with them later.
struct Owned {
    Details details;
    std::optional<std::string> stored_name;
    std::string updated_at;
    std::optional<std::string> verified_at;
    std::vector<std::int64_t> hosts;
};

// An optional that is empty here stays unset in KeptTexts, which is not the same as an empty text:
// a verified date of "" must come back as "", not as missing.
KeptDetails make(const Owned& o)
{
    KeptTexts t;
    t.details = views_of(o.details);
    if (o.stored_name)
        t.stored_name = *o.stored_name;
    t.updated_at = o.updated_at;
    if (o.verified_at)
        t.verified_at = *o.verified_at;
    t.hosting_server_ids = o.hosts;
    return KeptDetails(t);
}

// Reads the record back in three ways: as a whole, through each accessor and through its views.
// Expects stored_name() to fall back to the name when none was given.
void expect_holds(const KeptDetails& k, const Owned& o)
{
    EXPECT_EQ(k.to_details(), o.details);
    EXPECT_EQ(k.name(), o.details.name);
    EXPECT_EQ(k.address(), o.details.address);
    EXPECT_EQ(k.version(), o.details.version);
    EXPECT_EQ(k.ports(), o.details.ports);
    EXPECT_EQ(k.parent(), o.details.parent);
    EXPECT_EQ(k.registrar(), o.details.registrar);
    EXPECT_EQ(k.registered(), o.details.registered);
    EXPECT_EQ(k.expires(), o.details.expires);
    EXPECT_EQ(k.cdn(), o.details.cdn);
    EXPECT_EQ(k.business(), o.details.business);
    EXPECT_EQ(k.tags(), o.details.tags);
    EXPECT_EQ(k.notes(), o.details.notes);
    EXPECT_EQ(k.protocol(), o.details.protocol);
    EXPECT_EQ(k.transport(), o.details.transport);
    EXPECT_EQ(k.pending_confirmation(), o.details.pending_confirmation);
    EXPECT_EQ(k.stored_name(), o.stored_name.value_or(o.details.name));
    EXPECT_EQ(k.updated_at(), o.updated_at);
    EXPECT_EQ(k.verified_at(), o.verified_at ? std::optional<std::string_view>(*o.verified_at) : std::nullopt);
    EXPECT_EQ(std::vector<std::int64_t>(k.hosting_server_ids().begin(), k.hosting_server_ids().end()), o.hosts);
    // Serializing the views must give the same JSON as the editable form, so a view that is
    // swapped or cut short shows here too.
    EXPECT_EQ(serialize_details(k.views()).value(), serialize_details(o.details).value());
}

// Every text different, so that a text read from its neighbour's place shows.
Details numbered(const std::string& prefix)
{
    Details d;
    // The order fixes the numbers: with prefix "t" the name is "t0", the address "t1" and the
    // transport "t13". Other tests rely on "t0" being the name.
    std::string* texts[] = {&d.name,    &d.address, &d.version,  &d.ports,    &d.parent,
                            &d.registrar, &d.registered, &d.expires, &d.cdn, &d.business,
                            &d.tags,    &d.notes,   &d.protocol, &d.transport};
    int i = 0;
    for (std::string* t : texts)
        *t = prefix + std::to_string(i++);
    return d;
}

// The records that the tests below run through. Each must differ from all the others, because
// EqualOnlyWithEqualContents compares every pair; a duplicate would fail there.
std::vector<std::pair<const char*, Owned>> cases()
{
    std::vector<std::pair<const char*, Owned>> out;
    out.push_back({"nothing at all", Owned{}});
    out.push_back({"only a verified date, empty", Owned{.verified_at = ""}});
    out.push_back({"every text, one host", Owned{numbered("t"), std::nullopt, "2025-01-02 03:04:05",
                                                 "2025-01-01 00:00:00", {7}}});
    Details pending = numbered("p");
    pending.pending_confirmation = true;
    // The stored name differs from the shown "p0", and the host ids include a negative one and the
    // largest 64-bit value, so narrowing or dropping the sign would show.
    out.push_back({"pending, shown under another name, many hosts",
                   Owned{pending, "10.0.0.1 - HTTPS", "2025-01-02 03:04:05", std::nullopt, {1, 2, 3, -4, INT64_MAX}}});
    Details wide = numbered("w");
    wide.notes = std::string(70000, 'n');  // past 16-bit offsets
    // Comes after the notes in field order, so a position kept in 16 bits would wrap and read the
    // wrong place.
    wide.transport = "after the long one";
    out.push_back({"a text past 64 KiB", Owned{wide, std::nullopt, "u", std::nullopt, {5}}});
    Details text;
    text.name = "\xE6\x9C\x8D\xE5\x8A\xA1 \xE2\x80\x94 caf\xC3\xA9";
    // The length is given because a plain C string would end at the zero byte: 4 letters, a
    // newline, 3 letters, the zero and 11 more characters make 20.
    text.notes = std::string("line\none\0with a zero", 20);
    text.tags = "a, b, \xF0\x9F\x94\x91";
    out.push_back({"non-ASCII and a zero byte", Owned{text, std::nullopt, "", std::nullopt, {}}});
    return out;
}

TEST(KeptDetails, EveryFieldComesBackAsGiven)
{
    for (const auto& [name, o] : cases()) {
        SCOPED_TRACE(name);
        const KeptDetails k = make(o);
        expect_holds(k, o);
        // Rebuilds the record from its own texts, so texts() must lose nothing, including the
        // stored name and the hosts.
        expect_holds(KeptDetails(k.texts()), o);

        KeptDetails copy = k;
        EXPECT_EQ(copy, k);
        expect_holds(copy, o);
        KeptDetails moved = std::move(copy);
        expect_holds(moved, o);
        EXPECT_EQ(copy, KeptDetails());  // NOLINT: a moved-from record is empty
        // Assigns to a moved-from record, which must be usable again. The next line then moves
        // into a record that already holds contents.
        copy = moved;
        moved = std::move(copy);
        expect_holds(moved, o);
        // Self-assignment must not let go of the contents before taking them over again.
        KeptDetails& self = moved;
        moved = self;
        expect_holds(moved, o);
    }
}

TEST(KeptDetails, EqualOnlyWithEqualContents)
{
    const auto all = cases();
    // Both sides are built separately, so on the diagonal equality has to come from the contents
    // and not from a shared block.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = 0; j < all.size(); ++j)
            EXPECT_EQ(make(all[i].second) == make(all[j].second), i == j) << all[i].first << " / " << all[j].first;
    // One flag or one host apart.
    Owned a{numbered("t"), std::nullopt, "u", std::nullopt, {1}};
    Owned b = a;
    b.details.pending_confirmation = true;
    EXPECT_NE(make(a), make(b));
    // Starts again from a, so that each comparison has a single difference.
    b = a;
    b.hosts = {2};
    EXPECT_NE(make(a), make(b));
    b = a;
    // An empty verified date is not equal to a missing one.
    b.verified_at = "";
    EXPECT_NE(make(a), make(b));
}

// Copies share one block: each copy keeps it alive on its own, and a copy
// renamed or replaced leaves the others as they were.
TEST(KeptDetails, CopiesShareTheBlockAndOutliveEachOther)
{
    for (const auto& [name, o] : cases()) {
        SCOPED_TRACE(name);
        std::optional<KeptDetails> first = make(o);
        KeptDetails second = *first;
        KeptDetails third;
        third = second;
        // A record equal to the default one is left out of this check, so an empty record need not
        // have a block to share.
        if (first != KeptDetails()) {
            EXPECT_TRUE(first->shares_block_with(second) && second.shares_block_with(third));
        }
        // The view comes from third, which stays untouched while the other two are dropped,
        // renamed and replaced, so it must stay readable to the end of the loop.
        const std::string_view notes = third.notes();
        first.reset();
        expect_holds(second, o);
        // Renaming has to leave the shared block alone, or third would change its name as well.
        second.set_name("renamed - HTTPS");
        EXPECT_FALSE(second.shares_block_with(third));
        EXPECT_EQ(second.name(), "renamed - HTTPS");
        second = KeptDetails();
        expect_holds(third, o);
        // A view taken before the others went still reads the kept text.
        EXPECT_EQ(notes, o.details.notes);
    }
}

TEST(KeptDetails, RenamingKeepsTheStoredName)
{
    Owned o{numbered("t"), std::nullopt, "u", "v", {3}};
    KeptDetails k = make(o);
    k.set_name("web-01 - HTTPS");
    EXPECT_EQ(k.name(), "web-01 - HTTPS");
    EXPECT_EQ(k.stored_name(), "t0");
    // The second rename must keep the first name, "t0", and not the "web-01 - HTTPS" it replaces.
    k.set_name("gateway - HTTPS");
    EXPECT_EQ(k.stored_name(), "t0");
    // Back under its stored name it is the record it was.
    k.set_name("t0");
    // make(o) gives no stored name, so a record that returns to its stored name must compare equal
    // to one that was never renamed.
    EXPECT_EQ(k, make(o));
    // Changes only the expected values. The record keeps its own copy of the texts, so k still
    // knows "t0" after o has been overwritten.
    o.details.name = "gateway - HTTPS";
    o.stored_name = "t0";
    k.set_name("gateway - HTTPS");
    expect_holds(k, o);
}

TEST(KeptDetails, ParsedViewsMatchTheEditableReader)
{
    const std::string texts[] = {
        serialize_details(numbered("x")).value(),
        R"(["a","b","c","d","e","f","g","h","i","j","k","l","m","n",true])",
        R"({"name":"a","address":"","version":"","ports":"","parent":"","registrar":"","registered":"","expires":"",)"
        R"("cdn":"","tags":"","notes":"\u00e9\n"})",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        std::optional<KeptDetails> kept;
        // The record is built inside the callback, while the views are valid; what is compared
        // afterwards is the kept copy.
        ASSERT_TRUE(parse_details(text, [&](const DetailsViews& v) { kept.emplace(KeptTexts{.details = v}); }));
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->to_details(), parse_details(text).value());
    }
    // A number in place of the name makes the parse fail, and the callback must not see a
    // half-read record.
    bool called = false;
    EXPECT_FALSE(parse_details(R"({"name":1})", [&](const DetailsViews&) { called = true; }));
    EXPECT_FALSE(called);
}

}  // namespace
