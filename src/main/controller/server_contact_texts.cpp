/*
 * Reads the stored context of each server and builds the text through which the list's search can
 * find a server by its contacts.
 */
#include "main/controller/server_contact_texts.h"

#include "storage/sqlite.h"
#include "storage/text.h"

namespace pelvo {

Result<ServerContactTexts> load_server_contact_texts(sqlite3* db)
{
    auto st = db::Statement::prepare(db, "SELECT resource_id,data FROM asset_context WHERE resource_type='server'");
    if (!st)
        return fail(st.error());
    ServerContactTexts out;
    while (true) {
        auto row = st->step();
        if (!row)
            return fail(row.error());
        if (!*row)
            return out;
        // A single context that cannot be parsed fails the whole load, and with it the list
        // refresh.
        auto context = parse_asset_context(st->text(1));
        if (!context)
            return fail(context.error());
        out.emplace(st->int64(0), build_contact_search_text(*context));
    }
}

}  // namespace pelvo
