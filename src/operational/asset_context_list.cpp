#include "operational/asset_context_list.h"

#include "storage/row_reader.h"

namespace pelvo {

Result<AssetContextMap> list_asset_contexts(sqlite3* db, std::string_view utc_now)
{
    AssetContextTexts texts;
    return list_asset_contexts(db, utc_now, {}, texts);
}

Result<AssetContextMap> list_asset_contexts(sqlite3* db, std::string_view utc_now, const AssetContextMap& previous,
                                            AssetContextTexts& texts)
{
    auto st = db::Statement::prepare(db, kAssetContextListSql);
    if (!st)
        return fail(st.error());
    st->bind(1, utc_now);
    AssetContextMap map;
    AssetContextTexts read_texts;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) -> Status {
        AssetContextRecord record;
        std::string data;
        if (auto s = db::read_row(row, record.resource_type, record.resource_id, data, record.verified_at,
                                  record.verified_by, record.review_due);
            !s)
            return fail(s.error());
        AssetRef key{record.resource_type, record.resource_id};
        const auto kept = texts.find(key);
        const auto before = kept != texts.end() && kept->second == data ? previous.find(key) : previous.end();
        // Opening the workspace names an unreadable context; lists show it empty.
        record.context = before != previous.end() ? before->second.context : stored_asset_context(data);
        read_texts.insert_or_assign(key, std::move(data));
        map.insert_or_assign(std::move(key), std::move(record));
        return {};
    });
    if (!walked)
        return fail(walked.error());
    texts = std::move(read_texts);
    return map;
}

const AssetContextRecord* find_asset_context(const AssetContextMap& map, std::string_view resource_type,
                                             std::int64_t resource_id)
{
    auto it = map.find(AssetRef{std::string(resource_type), resource_id});
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace pelvo
