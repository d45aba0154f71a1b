// Reading host collection files: every refusal, the limits, and the
// normalisation of binds, order and repeats.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "host_collection/collection_file.h"
#include "support/fifo_call.h"
#include "support/temp_dir.h"

using namespace pelvo;

namespace {

// Builds collection files as JSON text by hand, feeds them to the reader and compares either the
// exact refusal text or the normalised result. The helpers work on raw text, because the cases
// need repeated keys, broken UTF-8 and wrong types that an ordinary JSON writer would not produce.
// This constant is the host part they share, without braces or services, and is joined with
// listener objects to make a whole file. Later tests cover the listener limit, folding and
// sorting, writing a collection back, and reading from disk, where the kind of file and its size
// matter too.
const std::string kHost = R"("schema":1,"hostname":"web-1","os":"linux","address":"10.0.0.5","collected_at":"2025-03-01T08:00:00Z")";

// The port goes in as bare JSON, so 22 becomes a number and a caller can pass a quoted "22" to get
// text instead. The other arguments are placed between quotes without escaping: a backslash
// sequence in them reaches the decoder as a JSON escape, and a plain quote would end the string
// early.
std::string listener(const std::string& port, const std::string& bind, const std::string& name = "sshd",
                     const std::string& version = "9.2", const std::string& protocol = "TCP")
{
    return R"({"name":")" + name + R"(","port":)" + port + R"(,"protocol":")" + protocol + R"(","version":")" +
           version + R"(","bind":")" + bind + R"("})";
}

// The entries are joined as they are, so a case can also pass something that is no listener
// object, such as one wrapped in an array.
std::string file_of(const std::string& host, const std::vector<std::string>& listeners)
{
    std::string services;
    // The comma goes before each entry except the first, which finds the text still empty. No
    // listeners at all gives an empty array.
    for (const auto& l : listeners)
        services += (services.empty() ? "" : ",") + l;
    return "{" + host + R"(,"services":[)" + services + "]}";
}

// Returns a file without listeners in which one host value is replaced. The value is raw JSON, so
// text needs its own quotes. The key must be one that kHost holds, since the result of the search
// is used unchecked.
std::string with_host(const std::string& key, const std::string& value)
{
    std::string host = kHost;
    const auto at = host.find("\"" + key + "\":");
    // The 3 covers the two quotes around the key and the colon. For schema, found at 0, the value
    // starts at 0 + 6 + 3 = 9.
    const auto start = at + key.size() + 3;
    // A value ends where a comma and a quote open the next key; for schema that is position 10, so
    // just the 1 is replaced. The last key, collected_at, has no such follower and its value runs
    // to the end of the text. A kHost value containing a comma and a quote would be cut short.
    const auto end = host.find(",\"", start);
    host.replace(start, (end == std::string::npos ? host.size() : end) - start, value);
    return file_of(host, {});
}

// Blanks after the closing brace are valid JSON, so the padding changes nothing but the size. The
// size must not be below the current length: the subtraction is unsigned and would wrap to a huge
// count.
std::string padded_to(std::string json, std::size_t size)
{
    json.append(size - json.size(), ' ');
    return json;
}

// Each refusal here has its own message text. Json is for input the decoder rejects, while Host
// and Listener are for files that decode but hold a value outside the rules.
enum class Outcome { Valid, Json, Host, Listener, TooLarge };

struct Case {
    const char* what;
    std::string bytes;
    Outcome outcome;
};

}  // namespace

// Limits are tested in pairs, the last accepted value next to the first refused one, so a limit
// moved by one shows up. The oversized run of brackets is no JSON either, yet expects the size
// text, which fixes that the size is checked before decoding.
TEST(CollectionFile, EachFileIsAcceptedOrRefusedWithItsOwnText)
{
    // The accepted file that many cases spoil. Dropping its first character with substr(1) removes
    // the opening brace, so an extra or repeated key can be put in front.
    const std::string ok = file_of(kHost, {listener("22", "*")});
    // The longest hostname allowed; one more h makes the refused one. The limit counts bytes and
    // not characters.
    const std::string long_name(100, 'h');
    // Numbers can fail at two stages. Schema 256 and port 65536 are already refused by the
    // decoder, as if held in 8 and 16 unsigned bits, while schema 2 and port 0 decode and fail the
    // later checks with the host or listener text. In the hostname cases, C3 28 is broken UTF-8
    // because 28 cannot continue a sequence, C2 85 is valid but encodes a control character, and
    // C2 A0 encodes a no-break space, which is accepted.
    const std::vector<Case> cases = {
        {"valid", ok, Outcome::Valid},
        {"no listeners", file_of(kHost, {}), Outcome::Valid},
        {"surrounding blanks", " \t\r\n" + ok + "\n ", Outcome::Valid},
        {"exactly 1 MiB", padded_to(ok, kMaxCollectionBytes), Outcome::Valid},
        {"1 MiB and one byte", padded_to(ok, kMaxCollectionBytes + 1), Outcome::TooLarge},
        {"1 MiB and one byte of nonsense", std::string(kMaxCollectionBytes + 1, '['), Outcome::TooLarge},
        // The decoder's own strictness.
        {"byte order mark", "\xEF\xBB\xBF" + ok, Outcome::Json},
        {"trailing text", ok + "x", Outcome::Json},
        {"two values", ok + ok, Outcome::Json},
        {"array instead of object", "[1,\"web-1\"]", Outcome::Json},
        {"unknown host key", "{\"extra\":1," + ok.substr(1), Outcome::Json},
        {"repeated host key", "{\"os\":\"linux\"," + ok.substr(1), Outcome::Json},
        {"missing key", R"({"schema":1,"hostname":"a","os":"linux","address":"10.0.0.5","services":[]})", Outcome::Json},
        {"schema 256", with_host("schema", "256"), Outcome::Json},
        {"schema as text", with_host("schema", "\"1\""), Outcome::Json},
        {"schema fractional", with_host("schema", "1.0"), Outcome::Json},
        {"schema negative", with_host("schema", "-1"), Outcome::Json},
        {"null hostname", with_host("hostname", "null"), Outcome::Json},
        {"invalid UTF-8", with_host("hostname", "\"web\xC3\x28\""), Outcome::Json},
        {"listener extra key", file_of(kHost, {R"({"name":"a","port":22,"protocol":"TCP","version":"","bind":"*","pid":7})"}),
         Outcome::Json},
        {"listener missing key", file_of(kHost, {R"({"name":"a","port":22,"protocol":"TCP","bind":"*"})"}), Outcome::Json},
        {"port as text", file_of(kHost, {listener("\"22\"", "*")}), Outcome::Json},
        {"port 65536", file_of(kHost, {listener("65536", "*")}), Outcome::Json},
        {"nested listener", file_of(kHost, {"[" + listener("22", "*") + "]"}), Outcome::Json},
        // Host checks.
        {"schema 2", with_host("schema", "2"), Outcome::Host},
        {"schema 0", with_host("schema", "0"), Outcome::Host},
        {"empty hostname", with_host("hostname", "\"\""), Outcome::Host},
        {"hostname of 100 bytes", with_host("hostname", "\"" + long_name + "\""), Outcome::Valid},
        {"hostname of 101 bytes", with_host("hostname", "\"" + long_name + "h\""), Outcome::Host},
        {"hostname with a tab", with_host("hostname", "\"web\\t1\""), Outcome::Host},
        {"hostname with a line feed", with_host("hostname", "\"web\\n1\""), Outcome::Host},
        {"hostname with U+0085", with_host("hostname", "\"web\xC2\x85\""), Outcome::Host},
        {"hostname with U+00A0", with_host("hostname", "\"web\xC2\xA0\""), Outcome::Valid},
        {"os capitalised", with_host("os", "\"Linux\""), Outcome::Host},
        {"os macos", with_host("os", "\"macos\""), Outcome::Host},
        {"os windows", with_host("os", "\"windows\""), Outcome::Valid},
        {"IPv6 address", with_host("address", "\"2001:db8::1\""), Outcome::Valid},
        {"IPv4 tail", with_host("address", "\"::ffff:10.0.0.5\""), Outcome::Valid},
        {"bracketed address", with_host("address", "\"[::1]\""), Outcome::Host},
        {"zone index", with_host("address", "\"fe80::1%eth0\""), Outcome::Host},
        {"address with a blank", with_host("address", "\" 10.0.0.5\""), Outcome::Host},
        {"address with NUL", with_host("address", "\"10.0.0.5\\u0000\""), Outcome::Host},
        {"leap day", with_host("collected_at", "\"2024-02-29T23:59:59Z\""), Outcome::Valid},
        {"no leap day", with_host("collected_at", "\"2023-02-29T00:00:00Z\""), Outcome::Host},
        {"before 1970", with_host("collected_at", "\"1969-12-31T23:59:59Z\""), Outcome::Host},
        {"hour 24", with_host("collected_at", "\"2024-01-01T24:00:00Z\""), Outcome::Host},
        {"second 60", with_host("collected_at", "\"2024-01-01T00:00:60Z\""), Outcome::Host},
        {"fraction", with_host("collected_at", "\"2024-01-01T00:00:00.5Z\""), Outcome::Host},
        {"offset", with_host("collected_at", "\"2024-01-01T00:00:00+00:00\""), Outcome::Host},
        {"lower-case t", with_host("collected_at", "\"2024-01-01t00:00:00Z\""), Outcome::Host},
        {"2000 is a leap year", with_host("collected_at", "\"2000-02-29T00:00:00Z\""), Outcome::Valid},
        {"2100 is not", with_host("collected_at", "\"2100-02-29T00:00:00Z\""), Outcome::Host},
        // Listener checks.
        {"protocol tcp", file_of(kHost, {listener("22", "*", "sshd", "", "tcp")}), Outcome::Listener},
        {"protocol UDP", file_of(kHost, {listener("53", "*", "dns", "", "UDP")}), Outcome::Listener},
        {"port 0", file_of(kHost, {listener("0", "*")}), Outcome::Listener},
        {"empty name", file_of(kHost, {listener("22", "*", "")}), Outcome::Listener},
        {"name of 160 bytes", file_of(kHost, {listener("22", "*", std::string(160, 'n'))}), Outcome::Valid},
        {"name of 161 bytes", file_of(kHost, {listener("22", "*", std::string(161, 'n'))}), Outcome::Listener},
        {"version of 120 bytes", file_of(kHost, {listener("22", "*", "s", std::string(120, 'v'))}), Outcome::Valid},
        {"version of 121 bytes", file_of(kHost, {listener("22", "*", "s", std::string(121, 'v'))}), Outcome::Listener},
        {"version with a control", file_of(kHost, {listener("22", "*", "s", "9\\u0007")}), Outcome::Listener},
        {"bind [::1]", file_of(kHost, {listener("22", "[::1]")}), Outcome::Listener},
        {"bind localhost", file_of(kHost, {listener("22", "localhost")}), Outcome::Listener},
        {"empty bind", file_of(kHost, {listener("22", "")}), Outcome::Listener},
        {"repeated wildcard", file_of(kHost, {listener("22", "*"), listener("22", "*", "other")}), Outcome::Listener},
        {"the same address twice", file_of(kHost, {listener("80", "10.0.0.5"), listener("80", "10.0.0.5")}),
         Outcome::Listener},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parsed = parse_host_collection(c.bytes);
        switch (c.outcome) {
        // The streamed message is evaluated only when the check fails, so error() is not called on
        // an accepted file.
        case Outcome::Valid: EXPECT_TRUE(parsed.has_value()) << parsed.error().message(); break;
        case Outcome::Json:
            // error() may be read only after a refusal is certain. A file wrongly accepted ends
            // the whole test here, leaving the later cases unrun.
            ASSERT_FALSE(parsed.has_value());
            EXPECT_EQ(parsed.error().message(), "JSON data is invalid");
            break;
        case Outcome::Host:
            ASSERT_FALSE(parsed.has_value());
            // message() puts the general import prefix before the specific text; the text member,
            // used in later tests, holds the specific part alone.
            EXPECT_EQ(parsed.error().message(), std::string("Import data is invalid: ") + kCollectionHostText);
            break;
        case Outcome::Listener:
            ASSERT_FALSE(parsed.has_value());
            EXPECT_EQ(parsed.error().message(), std::string("Import data is invalid: ") + kCollectionListenerText);
            break;
        case Outcome::TooLarge:
            ASSERT_FALSE(parsed.has_value());
            // Spelled out in full, while the file test below compares with the constant; together
            // they fix the constant's wording.
            EXPECT_EQ(parsed.error().message(), "Import data is invalid: Collection exceeds 1 MiB");
            break;
        }
    }
}

TEST(CollectionFile, ListenerCountIsCheckedWithTheHost)
{
    std::vector<std::string> listeners;
    // Every port differs, because a repeated port and bind would be refused as a listener fault
    // and hide the count check.
    for (int port = 1; port <= 257; ++port)
        listeners.push_back(listener(std::to_string(port), "*"));
    auto too_many = parse_host_collection(file_of(kHost, listeners));
    ASSERT_FALSE(too_many.has_value());
    // The number of listeners is judged with the host fields, so the host text is expected
    // although each listener is valid.
    EXPECT_EQ(too_many.error().text, kCollectionHostText);
    // Dropping port 257 leaves 256, the most that is accepted.
    listeners.pop_back();
    auto most = parse_host_collection(file_of(kHost, listeners));
    ASSERT_TRUE(most.has_value());
    EXPECT_EQ(most->services.size(), 256u);
}

TEST(CollectionFile, WildcardsFoldSortAndMergeKeepingTheFirstInTheFile)
{
    struct Fold {
        const char* what;
        std::vector<std::string> listeners;
        std::vector<Listener> expected;
    };
    const std::vector<Fold> folds = {
        {"ports and binds in order",
         {listener("443", "*", "https"), listener("22", "10.0.0.5", "admin"), listener("22", "*", "sshd")},
         {{"sshd", 22, "TCP", "9.2", "*"}, {"admin", 22, "TCP", "9.2", "10.0.0.5"}, {"https", 443, "TCP", "9.2", "*"}}},
        {"IPv4 and IPv6 wildcards merge",
         {listener("22", "0.0.0.0", "first", "1"), listener("22", "::", "second", "2")},
         {{"first", 22, "TCP", "1", "*"}}},
        {"explicit and folded wildcard merge",
         {listener("22", "::", "first", "1"), listener("22", "*", "second", "2")},
         {{"first", 22, "TCP", "1", "*"}}},
        {"other unspecified forms stay",
         {listener("22", "0:0:0:0:0:0:0:0", "long")},
         {{"long", 22, "TCP", "9.2", "0:0:0:0:0:0:0:0"}}},
    };
    for (const auto& f : folds) {
        SCOPED_TRACE(f.what);
        auto parsed = parse_host_collection(file_of(kHost, f.listeners));
        ASSERT_TRUE(parsed.has_value()) << parsed.error().message();
        // Comparing the vectors checks the order as well as the fields.
        EXPECT_EQ(parsed->services, f.expected);
        EXPECT_EQ(parsed->address, "10.0.0.5");
    }
}

TEST(CollectionFile, WrittenBackCompactInTheFormatsKeyOrder)
{
    // The keys come in reverse order, with an escaped é, escaped quotes and an IPv6 wildcard, so a
    // writer that merely repeated its input would fail.
    auto parsed = parse_host_collection(
        R"({"services":[{"bind":"::","version":"","protocol":"TCP","port":22,"name":"ssh \"d\""}],)"
        R"("collected_at":"2025-03-01T08:00:00Z","address":"2001:db8::1","os":"windows","hostname":"h\u00e9","schema":1})");
    ASSERT_TRUE(parsed.has_value());
    auto text = serialize_collection(*parsed);
    ASSERT_TRUE(text.has_value());
    // The é is written as its two UTF-8 bytes instead of an escape, the quotes stay escaped as
    // JSON requires, and the bind is the folded *.
    EXPECT_EQ(*text, "{\"schema\":1,\"hostname\":\"h\xC3\xA9\",\"os\":\"windows\",\"address\":\"2001:db8::1\","
                     "\"collected_at\":\"2025-03-01T08:00:00Z\",\"services\":[{\"name\":\"ssh \\\"d\\\"\",\"port\":22,"
                     "\"protocol\":\"TCP\",\"version\":\"\",\"bind\":\"*\"}]}");
    // What is written reads back as the same collection.
    auto again = parse_host_collection(*text);
    ASSERT_TRUE(again.has_value());
    // This can hold because the first parse already folded the bind, so reading * again changes
    // nothing.
    EXPECT_EQ(*again, *parsed);
}

TEST(CollectionFile, FilesThatCannotBeOpenedOrReadAreRefused)
{
    pelvo::test::TempDir dir;
    auto missing = read_host_collection(dir.path() / "missing.json");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message(), "Import data is invalid: Could not open collection file");
    // A directory exists, so it gets the text for failed reading and not the one for failed
    // opening.
    auto folder = read_host_collection(dir.path());
    ASSERT_FALSE(folder.has_value());
    EXPECT_EQ(folder.error().message(), "Import data is invalid: Could not read collection file");

    // A large file is read only one byte past the limit and refused for size.
    const auto big = dir.path() / "big.json";
    {
        // The enclosing block closes the stream, so everything is on disk before the file is read.
        std::ofstream out(big, std::ios::binary);
        out << file_of(kHost, {});
        // The blanks follow a valid collection, so size is the only reason left to refuse it.
        out << std::string(3 * kMaxCollectionBytes, ' ');
    }
    auto large = read_host_collection(big);
    ASSERT_FALSE(large.has_value());
    EXPECT_EQ(large.error().text, kCollectionTooLargeText);

    const auto good = dir.path() / "good.json";
    // The temporary stream is closed at the end of the statement, before the read below.
    std::ofstream(good, std::ios::binary) << file_of(kHost, {listener("22", "*")});
    auto read = read_host_collection(good);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->hostname, "web-1");
}

TEST(CollectionFile, OnlyARegularFileIsRead)
{
    // Opening a FIFO for reading waits for a writer, and a device may never
    // end: neither may hold the window.
    pelvo::test::TempDir dir;
    // Named like an ordinary collection, so the name gives no hint of what it is.
    const auto fifo = dir.path() / "host.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& path : {fifo, std::filesystem::path("/dev/zero")}) {
        SCOPED_TRACE(path.string());
        // The result has two layers: the outer one tells whether the call came back at all, the
        // inner one is the reader's own answer.
        auto read = pelvo::test::call_with_fifo(fifo, [&] { return read_host_collection(path); });
        ASSERT_TRUE(read.has_value()) << "the read blocked";
        ASSERT_FALSE(read->has_value());
        // The same text as for a directory: whatever is not a regular file counts as unreadable.
        EXPECT_EQ(read->error().message(), "Import data is invalid: Could not read collection file");
    }
}
