#include "main/tables/copied_text.h"

namespace pelvo {

std::optional<CopyTable> copy_table_from_int(std::int64_t table)
{
    if (table < 0 || table > static_cast<int>(CopyTable::Sites))
        return std::nullopt;
    return static_cast<CopyTable>(table);
}

std::vector<std::string> copy_table_headers(CopyTable table, const std::vector<std::string>& custom_names)
{
    switch (table) {
    case CopyTable::Businesses:
        return {"Business", "Tags", "Notes / responsibility"};
    case CopyTable::Services:
        return {"Service", "Hosting servers", "Port", "Protocol", "Version", "Status", "Tags"};
    case CopyTable::Domains:
        return {"Domain", "Origin servers", "Parent domain", "Registrar", "Expiry", "CDN", "Tags"};
    case CopyTable::Work:
        return {"Title", "Type", "Owner", "Status", "Priority", "Due date"};
    case CopyTable::AssetDirectory:
        return {"Name", "Address / host", "Type", "Purpose", "Environment", "Contact", "Last checked"};
    case CopyTable::Servers: {
        std::vector<std::string> h{"Name", "IP address", "Environment", "Status", "Purpose", "Tags"};
        h.insert(h.end(), custom_names.begin(), custom_names.end());
        return h;
    }
    case CopyTable::Sites:
        return {"Name", "URL", "Environment", "Status", "Purpose", "Tags"};
    }
    return {};
}

std::string clean_copied_cell(std::string_view cell)
{
    std::string out(cell);
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return out;
}

std::optional<std::string> build_copied_table_text(const std::vector<GridRowData>& rows,
                                                   const std::vector<std::string>& headers, std::int64_t row,
                                                   std::int64_t column)
{
    if (column < 0) {
        for (const auto& r : rows) {
            if (r.id != row)
                continue;
            std::string out;
            for (std::size_t i = 0; i < headers.size(); ++i) {
                if (i > 0)
                    out += '\t';
                if (i < r.cells.size())
                    out += clean_copied_cell(r.cells[i]);
            }
            return out;
        }
        return std::nullopt;
    }
    auto index = static_cast<std::uint64_t>(column);
    if (index >= headers.size())
        return std::nullopt;
    std::string out = headers[index];
    for (const auto& r : rows) {
        if (index >= r.cells.size())
            continue;
        out += '\n';
        out += clean_copied_cell(r.cells[index]);
    }
    return out;
}

}  // namespace pelvo
