/*
 * Opens a zip archive held in memory and streams its parts, by name, in inflated chunks to a
 * callback. ZipPackage::stream() does the reading and enforces the size limits; read() collects a
 * part through it, and parse_xml_part() feeds one through it to an XmlStream. resolve_part_name()
 * turns a relative target into the kind of name the lookups take. The package refers to the
 * caller's bytes and limits without copying them, so both must outlive it.
 */
#include "table_import/zip_package.h"

#include <zip.h>

#include "table_import/xml_stream.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pelvo {

// Owns the archive handle, while limits is only borrowed. inflated adds up over all stream() calls
// on the package, so reading a part twice counts it twice.
struct ZipPackage::State {
    zip_t* archive = nullptr;
    const ReadLimits* limits = nullptr;
    std::uint64_t inflated = 0;

    ~State()
    {
        // Closes the archive without writing anything back.
        if (archive)
            zip_discard(archive);
    }
};

// The constructor, moves and destructor are defined here because unique_ptr needs the complete
// State to delete it. A package that has been moved from has no state and must not be used for
// lookups.
ZipPackage::ZipPackage(std::unique_ptr<State> state) : m_state(std::move(state)) {}
ZipPackage::ZipPackage(ZipPackage&&) noexcept = default;
ZipPackage& ZipPackage::operator=(ZipPackage&&) noexcept = default;
ZipPackage::~ZipPackage() = default;

TableResult<ZipPackage> ZipPackage::open(std::string_view bytes, const ReadLimits& limits)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which stays the caller's.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return table_error(ImportFileErrorKind::Spreadsheet, "zip source");
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        // The text belongs to error, so it is copied before zip_error_fini() releases it. The
        // source must be freed here because the archive takes it over only when opening succeeds.
        std::string why = zip_error_strerror(&error);
        zip_source_free(source);
        zip_error_fini(&error);
        return table_error(ImportFileErrorKind::Spreadsheet, "zip: " + why);
    }
    zip_error_fini(&error);
    auto state = std::make_unique<State>();
    state->archive = archive;
    state->limits = &limits;
    return ZipPackage(std::move(state));
}

bool ZipPackage::has(const std::string& name) const
{
    return zip_name_locate(m_state->archive, name.c_str(), 0) >= 0;
}

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

}  // namespace

// The sink answers true to go on and false to end early, which counts as success; its error is
// passed on unchanged. The view it gets is valid only during the call, since the buffer is
// refilled.
TableResult<void> ZipPackage::stream(const std::string& name, const Sink& sink)
{
    const zip_int64_t index = zip_name_locate(m_state->archive, name.c_str(), 0);
    if (index < 0)
        return table_error(ImportFileErrorKind::Spreadsheet, "missing part " + name);
    zip_file_t* file = zip_fopen_index(m_state->archive, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return table_error(ImportFileErrorKind::Spreadsheet, "cannot open part " + name);
    struct Close {
        zip_file_t* file;
        ~Close() { zip_fclose(file); }
    } close{file};
    std::uint64_t entry = 0;
    const auto buf = std::make_unique_for_overwrite<char[]>(kChunkBytes);
    for (;;) {
        const zip_int64_t n = zip_fread(file, buf.get(), kChunkBytes);
        if (n < 0)
            return table_error(ImportFileErrorKind::Spreadsheet, "damaged part " + name);
        if (n == 0)
            return {};
        entry += static_cast<std::uint64_t>(n);
        m_state->inflated += static_cast<std::uint64_t>(n);
        // Counts the bytes that really come out, before the sink sees them. Reaching a limit
        // exactly is allowed: with max_entry_bytes at 100000, reads of 65536 and 34464 pass, and
        // one byte more fails.
        if (entry > m_state->limits->max_entry_bytes || m_state->inflated > m_state->limits->max_total_bytes)
            return table_error(ImportFileErrorKind::Spreadsheet, "part inflates too far: " + name);
        auto more = sink(std::string_view(buf.get(), static_cast<std::size_t>(n)));
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            return {};
    }
}

TableResult<std::string> ZipPackage::read(const std::string& name)
{
    std::string out;
    auto r = stream(name, [&](std::string_view chunk) -> TableResult<bool> {
        out.append(chunk);
        return true;
    });
    if (!r)
        return std::unexpected(r.error());
    return out;
}

// Joins the two paths segment by segment: xl/worksheets with ../drawings/d.xml gives
// xl/drawings/d.xml. A target with a leading slash ignores the base folder. The result has no
// leading slash.
std::optional<std::string> resolve_part_name(std::string_view base_folder, std::string_view target)
{
    std::vector<std::string> parts;
    auto push_path = [&](std::string_view path) -> bool {
        while (!path.empty()) {
            const auto slash = path.find('/');
            std::string_view seg = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            if (seg.empty() || seg == ".")
                continue;
            if (seg == "..") {
                // A .. that would climb above the root makes the whole name invalid rather than
                // being ignored.
                if (parts.empty())
                    return false;
                parts.pop_back();
                continue;
            }
            parts.emplace_back(seg);
        }
        return true;
    };
    if (!target.starts_with('/') && !push_path(base_folder))
        return std::nullopt;
    if (!push_path(target) || parts.empty())
        return std::nullopt;
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty())
            out.push_back('/');
        out += p;
    }
    return out;
}

}  // namespace pelvo

namespace pelvo {

TableResult<void> parse_xml_part(ZipPackage& package, const std::string& name, XmlHandler& handler,
                                 const ReadLimits& limits)
{
    XmlStream xml(handler, limits);
    auto r = package.stream(name, [&](std::string_view chunk) -> TableResult<bool> {
        if (auto f = xml.feed(chunk); !f)
            return std::unexpected(f.error());
        // Ends the inflating as soon as the stream reports that it is done.
        return !xml.done();
    });
    if (!r)
        return r;
    // Reached after an early end as well as after the whole part.
    return xml.finish();
}

}  // namespace pelvo
