/*
 * Finds parts of an Open XML package through its relationship files. The .rels name is derived
 * from a part's name, its entries are parsed into a list with targets resolved against that part's
 * folder, and the list is then searched by type or by id. The workbook is located the same way
 * from the package's root relationships. A search returns a pointer into the caller's list, valid
 * while that list is neither changed nor gone, or null when nothing matches.
 */
#include "table_import/package_parts.h"

#include "table_import/xml_stream.h"

namespace pelvo {

namespace {

class RelationshipsHandler final : public XmlHandler {
public:
    explicit RelationshipsHandler(std::string folder) : m_folder(std::move(folder)) {}
    std::vector<PackageRelationship> rels;

    TableResult<void> start(std::string_view name, const XmlAttributes& a) override
    {
        if (local_name(name) != "Relationship")
            return {};
        const auto id = a.find("Id");
        const auto type = a.find("Type");
        const auto target = a.find("Target");
        const auto mode = a.find("TargetMode");
        // An incomplete entry is skipped and is no error. A missing TargetMode counts as internal.
        if (!id || !type || !target || mode == "External")
            return {};
        // A target outside the package stays empty: refused if it is used.
        auto resolved = resolve_part_name(m_folder, *target);
        rels.push_back({std::string(*id), std::string(*type), resolved.value_or(std::string())});
        if (rels.size() > 100'000)
            return table_error(ImportFileErrorKind::Spreadsheet, "too many relationships");
        return {};
    }
    TableResult<void> end(std::string_view) override { return {}; }

private:
    std::string m_folder;
};

}  // namespace

std::string part_folder(std::string_view part)
{
    const auto slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

TableResult<std::vector<PackageRelationship>> read_relationships(ZipPackage& package, const std::string& part,
                                                                 const ReadLimits& limits)
{
    const std::string folder = part_folder(part);
    // For "xl/workbook.xml" this gives "xl/_rels/workbook.xml.rels".
    const std::string rels_name = folder + "_rels/" + part.substr(folder.size()) + ".rels";
    if (!package.has(rels_name))
        return std::vector<PackageRelationship>{};
    RelationshipsHandler handler(folder);
    if (auto r = parse_xml_part(package, rels_name, handler, limits); !r)
        return std::unexpected(r.error());
    // A member of a local object is not moved by a plain return, so without the explicit move the
    // list would be copied.
    return std::move(handler.rels);
}

TableResult<std::string> workbook_part(ZipPackage& package, const std::string& fallback, const ReadLimits& limits)
{
    if (!package.has("_rels/.rels"))
        return fallback;
    RelationshipsHandler handler("");
    if (auto r = parse_xml_part(package, "_rels/.rels", handler, limits); !r)
        return std::unexpected(r.error());
    // A target outside the package comes back as an empty name here; the fallback serves only when
    // no such relationship exists.
    if (const auto* rel = find_relationship(handler.rels, "officeDocument"))
        return rel->target;
    return fallback;
}

const PackageRelationship* find_relationship(const std::vector<PackageRelationship>& rels,
                                             std::string_view type_suffix)
{
    for (const auto& r : rels) {
        std::string_view t = r.type;
        // The slash makes the suffix a whole last segment: "x/officeDocument" matches,
        // "x/myofficeDocument" does not. The strict size test keeps the index of that slash from
        // going below zero.
        if (t.size() > type_suffix.size() && t.ends_with(type_suffix) && t[t.size() - type_suffix.size() - 1] == '/')
            return &r;
    }
    return nullptr;
}

const PackageRelationship* find_relationship_id(const std::vector<PackageRelationship>& rels, std::string_view id)
{
    for (const auto& r : rels)
        if (r.id == id)
            return &r;
    return nullptr;
}

}  // namespace pelvo
