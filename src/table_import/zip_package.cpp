#include "table_import/zip_package.h"

#include <zip.h>

#include "table_import/xml_stream.h"

#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelvo {

struct ZipPackage::State {
    zip_t* archive = nullptr;
    const ReadLimits* limits = nullptr;
    std::uint64_t inflated = 0;

    ~State()
    {
        if (archive)
            zip_discard(archive);
    }
};

ZipPackage::ZipPackage(std::unique_ptr<State> state) : m_state(std::move(state)) {}
ZipPackage::ZipPackage(ZipPackage&&) noexcept = default;
ZipPackage& ZipPackage::operator=(ZipPackage&&) noexcept = default;
ZipPackage::~ZipPackage() = default;

TableResult<ZipPackage> ZipPackage::open(std::string_view bytes, const ReadLimits& limits)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return table_error(ImportFileErrorKind::Spreadsheet, "zip source");
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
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

// Inflated chunks. A part longer than one is inflated by a second thread
// up to kAhead chunks ahead of the sink, so that inflating and reading
// overlap; the sink still meets the same chunks in the same order, and the
// caps and errors come at the same chunk as one thread would meet them.
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kAhead = 8;
// A side that finds the ring full (or empty) spins this long before it
// sleeps: waking a sleeping thread costs more than the sink takes for a
// few chunks.
constexpr auto kSpin = std::chrono::microseconds(200);

// Whether this thread may run on more than one processor: on one, a
// second thread only takes turns with the sink, and its spinning takes the
// sink's time.
bool may_run_beside()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) >= 2;
}

// Spins until `ready` holds or kSpin has passed; whether it holds.
template <class Ready>
bool spin_until(const Ready& ready)
{
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (ready())
                return true;
#if defined(__SSE2__)
            _mm_pause();
#endif
        }
        if (std::chrono::steady_clock::now() >= until)
            return ready();
    }
}

// The entry's chunks inflated on a thread of their own into a ring of
// kAhead slots. The slot the sink reads is never written until the sink has
// let it go; stopping (the sink wants no more, an error, or the stream's
// end) leaves at most kAhead chunks inflated beyond it. The counts change
// under the mutex, and each side reads the other's without it to spin.
class InflateAhead {
public:
    explicit InflateAhead(zip_file_t* file)
        : m_file(file), m_bytes(std::make_unique_for_overwrite<char[]>(kAhead * kChunkBytes))
    {
        m_thread = std::thread([this] { produce(); });
    }
    InflateAhead(const InflateAhead&) = delete;
    InflateAhead& operator=(const InflateAhead&) = delete;
    ~InflateAhead()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_room.notify_one();
        m_thread.join();
    }

    // The next chunk, once inflated: zip_fread's count (0 at the end, below
    // 0 for a damaged stream) and its bytes, valid until `release`.
    std::pair<zip_int64_t, const char*> next()
    {
        const std::size_t at = m_consumed.load(std::memory_order_relaxed);
        const auto filled = [&] { return m_produced.load(std::memory_order_acquire) > at; };
        if (!spin_until(filled)) {
            std::unique_lock lock(m_mutex);
            m_consumer_waits = true;
            m_filled.wait(lock, filled);
            m_consumer_waits = false;
        }
        return {m_counts[at % kAhead], slot(at)};
    }
    void release()
    {
        bool wake = false;
        {
            const std::lock_guard lock(m_mutex);
            m_consumed.store(m_consumed.load(std::memory_order_relaxed) + 1, std::memory_order_release);
            wake = m_producer_waits;
        }
        if (wake)
            m_room.notify_one();
    }

private:
    char* slot(std::size_t n) const { return m_bytes.get() + (n % kAhead) * kChunkBytes; }

    void produce()
    {
        for (std::size_t at = 0;; ++at) {
            const auto room = [&] { return at - m_consumed.load(std::memory_order_acquire) < kAhead; };
            if (!spin_until(room)) {
                std::unique_lock lock(m_mutex);
                m_producer_waits = true;
                m_room.wait(lock, [&] { return m_stop || room(); });
                m_producer_waits = false;
            }
            {
                const std::lock_guard lock(m_mutex);
                if (m_stop)
                    return;
            }
            const zip_int64_t n = zip_fread(m_file, slot(at), kChunkBytes);
            m_counts[at % kAhead] = n;
            bool wake = false;
            {
                const std::lock_guard lock(m_mutex);
                m_produced.store(at + 1, std::memory_order_release);
                wake = m_consumer_waits;
            }
            if (wake)
                m_filled.notify_one();
            if (n <= 0)
                return;
        }
    }

    zip_file_t* const m_file;
    const std::unique_ptr<char[]> m_bytes;
    zip_int64_t m_counts[kAhead] = {};
    std::mutex m_mutex;
    std::condition_variable m_filled;
    std::condition_variable m_room;
    std::atomic<std::size_t> m_produced{0};
    std::atomic<std::size_t> m_consumed{0};
    bool m_stop = false;
    bool m_consumer_waits = false;
    bool m_producer_waits = false;
    std::thread m_thread;
};

}  // namespace

TableResult<void> ZipPackage::stream(const std::string& name, const Sink& sink)
{
    const zip_int64_t index = zip_name_locate(m_state->archive, name.c_str(), 0);
    if (index < 0)
        return table_error(ImportFileErrorKind::Spreadsheet, "missing part " + name);
    zip_file_t* file = zip_fopen_index(m_state->archive, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return table_error(ImportFileErrorKind::Spreadsheet, "cannot open part " + name);
    // Closed last, after any thread inflating it has ended.
    struct Close {
        zip_file_t* file;
        ~Close() { zip_fclose(file); }
    } close{file};
    std::uint64_t entry = 0;
    // One chunk of `n` bytes to the sink: an error, false when no more are
    // wanted (or none follow), true to go on.
    TableResult<void> result;
    const auto take = [&](zip_int64_t n, const char* bytes) -> bool {
        if (n < 0) {
            result = table_error(ImportFileErrorKind::Spreadsheet, "damaged part " + name);
            return false;
        }
        if (n == 0)
            return false;
        entry += static_cast<std::uint64_t>(n);
        m_state->inflated += static_cast<std::uint64_t>(n);
        if (entry > m_state->limits->max_entry_bytes || m_state->inflated > m_state->limits->max_total_bytes) {
            result = table_error(ImportFileErrorKind::Spreadsheet, "part inflates too far: " + name);
            return false;
        }
        auto more = sink(std::string_view(bytes, static_cast<std::size_t>(n)));
        if (!more) {
            result = std::unexpected(more.error());
            return false;
        }
        return *more;
    };
    const auto buf = std::make_unique_for_overwrite<char[]>(kChunkBytes);
    zip_int64_t n = zip_fread(file, buf.get(), kChunkBytes);
    if (!take(n, buf.get()))
        return result;
    // A full first chunk: more may follow, inflated ahead. A shorter one
    // was the whole entry (zip_fread fills the buffer while it can), and
    // the read that meets the end checks its CRC.
    std::optional<InflateAhead> ahead;
    if (static_cast<std::size_t>(n) == kChunkBytes && may_run_beside()) {
        try {
            ahead.emplace(file);
        } catch (const std::system_error&) {
            // No thread: the sink's own thread inflates.
        }
    }
    if (ahead) {
        for (;;) {
            const auto [count, bytes] = ahead->next();
            const bool more = take(count, bytes);
            ahead->release();
            if (!more)
                return result;
        }
    }
    for (;;) {
        n = zip_fread(file, buf.get(), kChunkBytes);
        if (!take(n, buf.get()))
            return result;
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
        return !xml.done();
    });
    if (!r)
        return r;
    return xml.finish();
}

}  // namespace pelvo
