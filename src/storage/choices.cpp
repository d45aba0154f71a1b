/*
 * Reads and extends two vocabularies kept in the database, resource options grouped by kind and
 * managed tags, and merges the tags with those stored on servers and sites into one catalog. The
 * saves check their arguments before they write, so a refused value never reaches an INSERT, and
 * each new row takes the position after the highest one. The lists leave out hidden rows and sort
 * by that position. Errors go back to the caller through the result types.
 */
#include "storage/choices.h"

#include <array>

#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/tags.h"
#include "storage/text.h"
#include "storage/validation.h"

namespace pelvo {

namespace {

// Matched byte for byte by `one_of`, so "Healthy" is not accepted where "healthy" is.
constexpr std::array<std::string_view, 5> kSemantics{"healthy", "attention", "inactive", "planned", "neutral"};
constexpr std::array<std::string_view, 7> kColors{"red", "blue", "cyan", "green", "amber", "slate", "purple"};

template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& set, std::string_view v)
{
    for (auto s : set)
        if (s == v)
            return true;
    return false;
}

bool known_kind(std::string_view kind) { return kind == "environment" || kind == "status"; }

}  // namespace

// The one color check for options and tags alike: both saves call it before their INSERT.
Status check_color_token(std::string_view color)
{
    if (!one_of(kColors, color))
        return fail(AppError::refused("Unknown color token"));
    return {};
}

Result<std::vector<ResourceOption>> list_resource_options(sqlite3* db, std::string_view kind)
{
    // Without this test an unknown kind would match no row and look like a kind that has no
    // choices yet.
    if (!known_kind(kind))
        return fail(AppError::refused("Unknown option kind"));
    // The literal 0 fills `hidden`: the WHERE clause lets only visible rows through. `read_row`
    // below takes its fields in the order of this column list, so change the two together.
    auto st = db::Statement::prepare(db,
                                     "SELECT id,kind,label,semantic,color,is_default,0\n"
                                     "             FROM resource_options WHERE kind=?1 AND hidden_at IS NULL "
                                     "ORDER BY position,id");
    if (!st)
        return fail(st.error());
    st->bind(1, kind);
    return db::collect<ResourceOption>(*st, [](const db::Statement& row) -> Result<ResourceOption> {
        ResourceOption o;
        if (auto r = db::read_row(row, o.id, o.kind, o.label, o.semantic, o.color, o.is_default, o.hidden); !r)
            return fail(r.error());
        return o;
    });
}

Result<std::int64_t> save_resource_option(sqlite3* db, std::string_view kind, std::string_view label,
                                          std::string_view semantic, std::string_view color)
{
    if (!known_kind(kind))
        return fail(AppError::refused("Unknown option kind"));
    // A bad label fails as `invalid`, while an unknown kind, semantic or color is `refused`. The
    // trimmed text is what gets stored.
    auto trimmed = checked_name(label, kMaxLabelChars);
    if (!trimmed)
        return fail(AppError::invalid(trimmed.error()));
    if (!one_of(kSemantics, semantic))
        return fail(AppError::refused("Unknown option semantic type"));
    if (auto r = check_color_token(color); !r)
        return fail(r.error());

    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    // The subquery picks the position within the kind. A kind with no rows gives -1+1 = 0, and
    // positions 0, 1 and 4 give 5: gaps are not filled. Hidden rows count too, so a new choice
    // also lands after those.
    auto r = db::execute(db,
                         "INSERT INTO resource_options(kind,label,semantic,color,position)\n"
                         "                 VALUES(?1,?2,?3,?4,(SELECT COALESCE(MAX(position),-1)+1 FROM "
                         "resource_options WHERE kind=?1))",
                         kind, *trimmed, semantic, color);
    if (!r)
        return fail(db::conflict_if_unique(r.error()));
    // Read straight after the insert, since a later insert on the same connection would replace
    // the value. The id is returned only once the commit has succeeded.
    std::int64_t id = sqlite3_last_insert_rowid(db);
    if (auto c = tx->commit(); !c)
        return fail(c.error());
    return id;
}

Result<std::int64_t> save_managed_tag(sqlite3* db, std::string_view label, std::string_view color)
{
    auto trimmed = checked_name(label, kMaxLabelChars);
    if (!trimmed)
        return fail(AppError::invalid(trimmed.error()));
    if (auto r = check_color_token(color); !r)
        return fail(r.error());
    // Tags share one sequence of positions, unlike options, which are numbered per kind. The
    // position is worked out inside the single INSERT statement.
    auto r = db::execute(db,
                         "INSERT INTO managed_tags(label,color,position)\n"
                         "                 VALUES(?1,?2,(SELECT COALESCE(MAX(position),-1)+1 FROM managed_tags))",
                         *trimmed, color);
    if (!r)
        return fail(db::conflict_if_unique(r.error()));
    return sqlite3_last_insert_rowid(db);
}

Result<std::vector<ManagedTag>> list_managed_tags(sqlite3* db)
{
    auto st = db::Statement::prepare(
        db, "SELECT id,label,color,0 FROM managed_tags WHERE hidden_at IS NULL ORDER BY position,id");
    if (!st)
        return fail(st.error());
    return db::collect<ManagedTag>(*st, [](const db::Statement& row) -> Result<ManagedTag> {
        ManagedTag t;
        if (auto r = db::read_row(row, t.id, t.label, t.color, t.hidden); !r)
            return fail(r.error());
        return t;
    });
}

Result<std::vector<std::string>> load_tag_catalog(sqlite3* db)
{
    auto suggestions = list_managed_tags(db);
    if (!suggestions)
        return fail(suggestions.error());

    // Every active server's tags pass through here at start-up.
    LabelCatalog catalog;
    // Suggestions go in before stored tags because the first form of a label stays: a suggestion
    // "Prod" wins over a server's "prod".
    for (const auto& t : *suggestions)
        catalog.add(t.label);

    // UNION ALL keeps rows with equal tag text; the catalog drops the repeats by label, so SQL
    // need not compare whole texts.
    auto st = db::Statement::prepare(db,
                                     "SELECT tags FROM server_records WHERE archived_at IS NULL\n"
                                     "                 UNION ALL SELECT tags FROM sites WHERE archived_at IS NULL");
    if (!st)
        return fail(st.error());
    std::vector<std::string> tags;
    // One row holds the tags of one server or site as a single text, split into `tags` before each
    // is added. A row that cannot be read ends the walk and fails the whole catalog, with no
    // partial list returned.
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) -> Status {
        auto text = db::get_text(row, 0);
        if (!text)
            return fail(text.error());
        assign_stored_tags(*text, tags);
        for (const auto& t : tags)
            catalog.add(t);
        return {};
    });
    if (!walked)
        return fail(walked.error());

    return catalog.take();
}

}  // namespace pelvo
