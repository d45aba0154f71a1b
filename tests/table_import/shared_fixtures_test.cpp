// The open set of files written by other programs, each with the exact table
// (or message) it must read as.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "table_import/table_file.h"
#include "table_import/table_json.h"

namespace pelvo {
namespace {

TEST(SharedImportFixtures, EveryFileReadsAsItsManifestSays)
{
    const std::filesystem::path dir = PELVO_SHARED_IMPORT_FIXTURES;
    std::ifstream in(dir / "manifest.json");
    if (!in)
        GTEST_SKIP() << "no shared fixtures beside the repository";
    const auto manifest = nlohmann::json::parse(in);
    int checked = 0;
    for (const auto& entry : manifest.at("entries")) {
        const std::string file = entry.at("file");
        SCOPED_TRACE(file);
        const auto got = nlohmann::json::parse(table_json(import_table_file(dir / file)));
        EXPECT_EQ(got, entry.at("expect")) << got.dump();
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

}  // namespace
}  // namespace pelvo
