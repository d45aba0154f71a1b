#pragma once

// Relationship parts shared by the Open XML readers (xlsx and xlsb).

#include <string>
#include <string_view>
#include <vector>

#include "table_import/zip_package.h"

namespace pelvo {

struct PackageRelationship {
    std::string id;
    std::string type;    // full type URI
    std::string target;  // part name resolved against the source part's folder; empty when outside
};

// The relationships of `part` (from its "_rels/<name>.rels"); none when that
// part is missing.
TableResult<std::vector<PackageRelationship>> read_relationships(ZipPackage& package, const std::string& part,
                                                                 const ReadLimits& limits);

// The workbook part named by the package's office-document relationship, or
// `fallback` when the package has none.
TableResult<std::string> workbook_part(ZipPackage& package, const std::string& fallback, const ReadLimits& limits);

// The first relationship whose type ends with "/<type_suffix>".
const PackageRelationship* find_relationship(const std::vector<PackageRelationship>& rels,
                                             std::string_view type_suffix);
const PackageRelationship* find_relationship_id(const std::vector<PackageRelationship>& rels, std::string_view id);

// The folder of a part name, with its trailing slash ("xl/" for
// "xl/workbook.xml").
std::string part_folder(std::string_view part);

}  // namespace pelvo
