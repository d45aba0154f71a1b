/*
 * Reads a host collection from a file or from bytes, checks it, and writes collections back as
 * compact JSON. read_host_collection loads a bounded amount and passes it to
 * parse_host_collection, which feeds the JSON parser's events to CollectionReader and goes on only
 * if they had the exact shape. Field values are checked after that. Last of all wildcard binds are
 * folded to "*" and the listeners sorted and merged, so callers get one normal form. The
 * serialisers emit the same keys that the reader asks for.
 */
#include "host_collection/collection_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "net/ip_address.h"
#include "storage/json_text.h"
#include "storage/regular_file.h"

namespace pelvo {

namespace {

// The position of each key is its number in HostKey and its bit in m_hostSeen, so array and enum
// must keep the same order.
constexpr std::array<std::string_view, 6> kHostKeys = {"schema", "hostname", "os", "address", "collected_at",
                                                       "services"};
constexpr std::array<std::string_view, 5> kListenerKeys = {"name", "port", "protocol", "version", "bind"};
enum HostKey { kSchema, kHostname, kOs, kAddress, kCollectedAt, kServices };
enum ListenerKey { kName, kPort, kProtocol, kVersion, kBind };

template <std::size_t N>
int key_index(const std::array<std::string_view, N>& keys, std::string_view key)
{
    for (std::size_t i = 0; i < N; ++i)
        if (keys[i] == key)
            return static_cast<int>(i);
    return -1;
}

// Builds the collection straight from the parser's events, so nothing but
// the exact shape is ever held: an unknown, repeated or missing key, a value
// of the wrong type or range, or any nesting beyond it stops the parse.
class CollectionReader {
public:
    using json = nlohmann::json;

    // Returning false from a handler makes sax_parse stop and return false; no field takes a value
    // of these types.
    bool null() { return false; }
    bool boolean(bool) { return false; }
    bool number_integer(json::number_integer_t) { return false; }  // negative
    bool number_float(json::number_float_t, const json::string_t&) { return false; }
    bool binary(json::binary_t&) { return false; }

    // The range is checked before the cast, which would otherwise wrap: a schema of 257 would
    // become 1 and a port of 65616 would become 80.
    bool number_unsigned(json::number_unsigned_t v)
    {
        if (m_where == Where::Host && take(m_hostKey) == kSchema && v <= 255) {
            m_collection.schema = static_cast<std::uint8_t>(v);
            return true;
        }
        if (m_where == Where::Listener && take(m_listenerKey) == kPort && v <= 65535) {
            m_listener.port = static_cast<std::uint16_t>(v);
            return true;
        }
        return false;
    }

    bool string(json::string_t& v)
    {
        // A string for schema or services, or one without a pending key, falls to the default and
        // is refused.
        if (m_where == Where::Host) {
            switch (take(m_hostKey)) {
            case kHostname: m_collection.hostname = std::move(v); return true;
            case kOs: m_collection.os = std::move(v); return true;
            case kAddress: m_collection.address = std::move(v); return true;
            case kCollectedAt: m_collection.collected_at = std::move(v); return true;
            default: return false;
            }
        }
        if (m_where == Where::Listener) {
            switch (take(m_listenerKey)) {
            case kName: m_listener.name = std::move(v); return true;
            case kProtocol: m_listener.protocol = std::move(v); return true;
            case kVersion: m_listener.version = std::move(v); return true;
            case kBind: m_listener.bind = std::move(v); return true;
            default: return false;
            }
        }
        return false;
    }

    // An object is accepted as the document itself or as an item of services; as the value of a
    // key it ends the parse.
    bool start_object(std::size_t)
    {
        if (m_where == Where::Top) {
            m_where = Where::Host;
            return true;
        }
        if (m_where == Where::Services) {
            m_where = Where::Listener;
            // The last listener was moved from, so its fields and seen bits are reset before the
            // next one fills them.
            m_listener = {};
            m_listenerSeen = 0;
            return true;
        }
        return false;
    }

    bool key(json::string_t& k)
    {
        if (m_where == Where::Host)
            return note_key(kHostKeys, k, m_hostSeen, m_hostKey);
        if (m_where == Where::Listener)
            return note_key(kListenerKeys, k, m_listenerSeen, m_listenerKey);
        return false;
    }

    bool end_object()
    {
        // All bits must be set for the object to close: six host keys give 63, five listener keys
        // give 31. A missing key leaves a gap and fails.
        if (m_where == Where::Host && m_hostSeen == (1u << kHostKeys.size()) - 1) {
            m_where = Where::Done;
            return true;
        }
        if (m_where == Where::Listener && m_listenerSeen == (1u << kListenerKeys.size()) - 1) {
            m_collection.services.push_back(std::move(m_listener));
            m_where = Where::Services;
            return true;
        }
        return false;
    }

    bool start_array(std::size_t)
    {
        if (m_where == Where::Host && take(m_hostKey) == kServices) {
            m_where = Where::Services;
            return true;
        }
        return false;
    }

    bool end_array()
    {
        if (m_where != Where::Services)
            return false;
        // Back to the host object, so other keys may still follow services in the text.
        m_where = Where::Host;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    [[nodiscard]] bool done() const { return m_where == Where::Done; }
    Collection take_collection() { return std::move(m_collection); }

private:
    // Top waits for the host object, Services is the state between listeners, and Done refuses
    // every further event.
    enum class Where { Top, Host, Services, Listener, Done };

    // The key whose value arrives now; a value without one is refused.
    static int take(int& pending) { return std::exchange(pending, -1); }

    template <std::size_t N>
    static bool note_key(const std::array<std::string_view, N>& keys, std::string_view k, unsigned& seen, int& pending)
    {
        const int i = key_index(keys, k);
        // The JSON parser lets a repeated key through; the seen bit catches it here.
        if (i < 0 || (seen & (1u << i)) != 0)
            return false;
        seen |= 1u << i;
        pending = i;
        return true;
    }

    Where m_where = Where::Top;
    Collection m_collection;
    Listener m_listener;
    unsigned m_hostSeen = 0;
    unsigned m_listenerSeen = 0;
    int m_hostKey = -1;
    int m_listenerKey = -1;
};

// U+0000 to U+001F and U+007F to U+009F; the text is well-formed UTF-8.
bool has_control_character(std::string_view s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x20 || b == 0x7F)
            return true;
        // U+0080 to U+009F are encoded as C2 80 to C2 9F, so the lead byte alone is not enough: C2
        // A9 is a printable sign.
        if (b == 0xC2 && i + 1 < s.size()) {
            const auto next = static_cast<unsigned char>(s[i + 1]);
            if (next >= 0x80 && next <= 0x9F)
                return true;
        }
    }
    return false;
}

// The bounds count bytes, not characters, so 100 two-byte letters are too long for a host name.
bool text_within(std::string_view s, std::size_t min, std::size_t max)
{
    return s.size() >= min && s.size() <= max && !has_control_character(s);
}

bool is_ip_text(std::string_view s) { return parse_ip_address(s).has_value(); }

bool host_valid(const Collection& c)
{
    return c.schema == 1 && text_within(c.hostname, 1, 100) && (c.os == "linux" || c.os == "windows") &&
           is_ip_text(c.address) && validate_collection_timestamp(c.collected_at) &&
           c.services.size() <= kMaxCollectionListeners;
}

bool listener_valid(const Listener& l)
{
    // Port 0 passes the reader's range check and is refused here. The version may be empty, the
    // name may not.
    return l.port != 0 && l.protocol == "TCP" && text_within(l.name, 1, 160) && text_within(l.version, 0, 120) &&
           (l.bind == "*" || is_ip_text(l.bind));
}

// Reads exactly n digits, or gives -1; the caller must make sure that at + n lies within s.
int digits(std::string_view s, std::size_t at, std::size_t n)
{
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

bool leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

bool is_wildcard_bind(std::string_view bind) { return bind == "*" || bind == "0.0.0.0" || bind == "::"; }

bool validate_collection_timestamp(std::string_view t)
{
    // The fixed length is tested first, so the indexing after it stays in bounds.
    if (t.size() != 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' || t[19] != 'Z')
        return false;
    const int year = digits(t, 0, 4);
    const int month = digits(t, 5, 2);
    const int day = digits(t, 8, 2);
    const int hour = digits(t, 11, 2);
    const int minute = digits(t, 14, 2);
    const int second = digits(t, 17, 2);
    // The -1 of a failed digits call falls below each lower bound, so bad digits are refused here.
    // The month has to be checked before it indexes kDays.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024-02-29 gets 29 and passes; 2023-02-29 gets kDays[1] = 28 and fails.
    const int last = month == 2 && leap_year(year) ? 29 : kDays[month - 1];
    return day <= last;
}

Result<Collection> parse_host_collection(std::string_view bytes)
{
    if (bytes.size() > kMaxCollectionBytes)
        return fail(AppError::invalid_import(kCollectionTooLargeText));
    // The parser would skip a byte order mark; the format has none.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return fail(AppError::json("byte order mark"));
    CollectionReader reader;
    bool parsed = false;
    try {
        // The last two arguments turn strict mode on, which refuses text after the document, and
        // leave comments disallowed.
        parsed = nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &reader, nlohmann::json::input_format_t::json,
                                           true, false);
    } catch (const nlohmann::json::exception& e) {
        return fail(AppError::json(e.what()));
    }
    if (!parsed || !reader.done())
        return fail(AppError::json("not a host collection"));
    Collection c = reader.take_collection();

    if (!host_valid(c))
        return fail(AppError::invalid_import(kCollectionHostText));
    std::set<std::pair<std::uint16_t, std::string>> seen;
    for (const auto& l : c.services)
        if (!listener_valid(l) || !seen.emplace(l.port, l.bind).second)
            return fail(AppError::invalid_import(kCollectionListenerText));

    for (auto& l : c.services)
        if (l.bind == "0.0.0.0" || l.bind == "::")
            l.bind = "*";
    // Sorting brings equal pairs together, as std::unique needs, and the stable sort keeps file
    // order among them, which decides the one that stays.
    std::stable_sort(c.services.begin(), c.services.end(), [](const Listener& a, const Listener& b) {
        return a.port != b.port ? a.port < b.port : a.bind < b.bind;
    });
    // Of a port's IPv4 and IPv6 wildcard listeners the first in the file stays.
    auto repeated = std::unique(c.services.begin(), c.services.end(),
                                [](const Listener& a, const Listener& b) { return a.port == b.port && a.bind == b.bind; });
    c.services.erase(repeated, c.services.end());
    return c;
}

Result<Collection> read_host_collection(const std::filesystem::path& path)
{
    struct stat info {};
    auto opened = open_regular_file(path, info);
    if (!opened)
        return fail(AppError::invalid_import(opened.error().error != 0 ? kCollectionOpenFailedText
                                                                       : kCollectionReadFailedText));
    const int fd = *opened;
    // One byte more than the limit: a file that is too large fills the buffer and is refused by
    // the size check in parse_host_collection, without the rest of it being read.
    std::string bytes(kMaxCollectionBytes + 1, '\0');
    std::size_t got = 0;
    bool failed = false;
    // read may return less than asked, so it is repeated until the end of the file, an error or a
    // full buffer; an interrupted call is tried again.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (failed)
        return fail(AppError::invalid_import(kCollectionReadFailedText));
    bytes.resize(got);
    return parse_host_collection(bytes);
}

Result<std::string> serialize_listener(const Listener& l)
{
    std::string out = "{\"name\":";
    // Once ok is false no more text values are appended; the incomplete JSON in out is dropped and
    // an error returned.
    bool ok = json_text::append_string(out, l.name);
    out += ",\"port\":" + std::to_string(l.port) + ",\"protocol\":";
    ok = ok && json_text::append_string(out, l.protocol);
    out += ",\"version\":";
    ok = ok && json_text::append_string(out, l.version);
    out += ",\"bind\":";
    ok = ok && json_text::append_string(out, l.bind);
    out += '}';
    if (!ok)
        return fail(AppError::json("listener text is not UTF-8"));
    return out;
}

Result<std::string> serialize_collection(const Collection& c)
{
    std::string out = "{\"schema\":" + std::to_string(c.schema) + ",\"hostname\":";
    bool ok = json_text::append_string(out, c.hostname);
    out += ",\"os\":";
    ok = ok && json_text::append_string(out, c.os);
    out += ",\"address\":";
    ok = ok && json_text::append_string(out, c.address);
    out += ",\"collected_at\":";
    ok = ok && json_text::append_string(out, c.collected_at);
    out += ",\"services\":[";
    if (!ok)
        return fail(AppError::json("collection text is not UTF-8"));
    for (std::size_t i = 0; i < c.services.size(); ++i) {
        auto l = serialize_listener(c.services[i]);
        if (!l)
            return fail(l.error());
        if (i > 0)
            out += ',';
        out += *l;
    }
    out += "]}";
    return out;
}

}  // namespace pelvo
