/*
 * Checks how versions and release feeds are parsed, how a feed's signature is verified and how the
 * update source is read from its settings. package_json() and feed() build JSON text with one part
 * varied at a time, and tables of cases pair each text with the refusal it must give. The
 * signature tests use keys made on the spot, so they need no stored key material.
 */
#include <gtest/gtest.h>

#include <string>

#include "signing_key.h"
#include "updates/release.h"

using namespace pelvo;

namespace {

constexpr std::string_view kSite = "https://updates.test";

// The version goes into the url twice, as directory and as file name. The size is pasted without
// quotes, so "-1" becomes a negative JSON number. An empty checksum argument selects 64 times 'a';
// it does not produce an empty checksum.
std::string package_json(std::string_view format, std::string_view suffix, std::string_view version = "0.7.0",
                         std::string_view size = "1024", std::string_view sha = std::string_view())
{
    const std::string checksum = sha.empty() ? std::string(64, 'a') : std::string(sha);
    return std::string(R"({"platform":"linux","arch":"x86_64","format":")") + std::string(format) +
           R"(","url":"https://updates.test/downloads/v)" + std::string(version) + "/pelvo-v" + std::string(version) +
           "-" + std::string(suffix) + R"(","size":)" + std::string(size) + R"(,"sha256":")" + checksum + R"("})";
}

// The schema is pasted as raw JSON, so a caller can pass 1.0 or a quoted "1". The extra text lands
// after the summary's closing quote and has to bring its own leading comma. With no packages the
// key is left out altogether, not written as an empty list.
std::string feed(std::string_view packages = "", std::string_view schema = "1", std::string_view version = "0.7.0",
                 std::string_view summary = "Fixes.", std::string_view extra = "")
{
    std::string text = R"({"schema":)" + std::string(schema) + R"(,"version":")" + std::string(version) +
                       R"(","download_url":"https://updates.test/downloads.html","summary":")" + std::string(summary) +
                       "\"" + std::string(extra);
    if (!packages.empty())
        text += R"(,"packages":[)" + std::string(packages) + "]";
    return text + "}";
}

const std::string kDeb = package_json("deb", "linux-x86_64.deb");
const std::string kAppImage = package_json("appimage", "linux-x86_64.AppImage");

}  // namespace

TEST(Version, SyntaxAndOrder)
{
    struct Case {
        const char* text;
        bool ok;
    };
    // Exactly three numbers of one to nine digits pass: 999999999 is accepted and 1000000000 is
    // not. A zero may stand alone but not lead, and signs, blanks, prefixes and suffixes are
    // refused.
    for (const Case c : {Case{"0.6.6", true}, {"0.0.0", true}, {"999999999.0.0", true}, {"1.2", false},
                         {"1.2.3.4", false}, {"1.2.", false}, {"1..2", false}, {"01.2.3", false}, {"1.2.3-beta", false},
                         {"v1.2.3", false}, {"1.2.3 ", false}, {"1000000000.0.0", false}, {"", false},
                         {"+1.2.3", false}, {"1.2.33333333333333333333333", false}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_version(c.text).has_value(), c.ok);
    }
    EXPECT_EQ(parse_version("10.20.30"), (Version{10, 20, 30}));

    // Parts compare as numbers from left to right. As text "0.10.0" would sort before "0.9.9", but
    // 10 is greater than 9.
    EXPECT_TRUE(is_newer_version("0.10.0", "0.9.9"));
    EXPECT_TRUE(is_newer_version("1.0.0", "0.99.99"));
    EXPECT_FALSE(is_newer_version("0.6.6", "0.6.6"));
    EXPECT_FALSE(is_newer_version("0.6.5", "0.6.6"));
    // When either side does not parse the answer is false, so a malformed version is not offered
    // as newer and a malformed running version finds nothing newer.
    EXPECT_FALSE(is_newer_version("0.7", "0.6.6"));
    EXPECT_FALSE(is_newer_version("0.7.0", "junk"));
}

TEST(Release, ReadsAWellFormedFeed)
{
    // Blanks after the object are allowed. The packages keep the order of the feed, which is why
    // the deb package, passed second, is expected at index 1.
    auto release = parse_release(feed(kAppImage + "," + kDeb) + "\n \r\t", kSite);
    ASSERT_TRUE(release.has_value()) << release.error();
    EXPECT_EQ(release->version, "0.7.0");
    EXPECT_EQ(release->summary, "Fixes.");
    ASSERT_EQ(release->packages.size(), 2u);
    EXPECT_EQ(release->packages[1].format, "deb");
    EXPECT_EQ(release->packages[1].url, "https://updates.test/downloads/v0.7.0/pelvo-v0.7.0-linux-x86_64.deb");
    EXPECT_EQ(release->packages[1].size, 1024u);

    // No packages, or an empty list, is a release without packages.
    EXPECT_TRUE(parse_release(feed(), kSite).value().packages.empty());
    // Written out in full because feed() cannot produce an empty list. It also shows that an empty
    // summary is accepted.
    EXPECT_TRUE(parse_release(R"({"schema":1,"version":"0.7.0","download_url":"https://updates.test/downloads.html","summary":"","packages":[]})", kSite).has_value());
}

TEST(Release, RefusalsAndTheirTexts)
{
    const std::string summary1200(1200, 'x');
    const std::string summary1201(1201, 'x');
    // The summary limit counts bytes, not characters: 400 characters of three bytes make 1200 and
    // pass, and one more makes 1203 and fails.
    std::string wide400;
    for (int i = 0; i < 400; ++i)
        wide400 += "\xE2\x82\xAC";  // three bytes each
    std::string nine;
    for (int i = 0; i < 9; ++i)
        nine += (i ? "," : "") + kDeb;

    struct Case {
        const char* name;
        std::string text;
        const char* refusal;  // nullptr: accepted
    };
    // The refusals fall into three groups. Broken JSON, wrong keys and wrong types give
    // kInvalidResponse, a well-formed release with an unacceptable schema, version, page or
    // summary gives kUnsafeRelease, and an unacceptable package entry gives kInvalidManifest. A
    // negative size counts as a wrong type, while size 0 is a bad entry. The largest size accepted
    // is 512 * 1024 * 1024 = 536870912. In the arm64 case the first "x86_64" found is the arch
    // value, so the url stays unchanged.
    const Case cases[] = {
        {"unknown release key", feed("", "1", "0.7.0", "x", R"(,"notes":"")"), kInvalidResponse},
        {"repeated key", feed("", "1", "0.7.0", "x", R"(,"summary":"y")"), kInvalidResponse},
        {"unknown package key", feed(package_json("deb", "linux-x86_64.deb").insert(1, R"("notes":"",)")), kInvalidResponse},
        {"missing field", R"({"schema":1,"version":"0.7.0","summary":""})", kInvalidResponse},
        {"null summary", R"({"schema":1,"version":"0.7.0","download_url":"https://updates.test/downloads.html","summary":null})", kInvalidResponse},
        {"schema 2", feed("", "2"), kUnsafeRelease},
        {"schema 1.0", feed("", "1.0"), kInvalidResponse},
        {"schema -1", feed("", "-1"), kInvalidResponse},
        {"schema 256", feed("", "256"), kInvalidResponse},
        {"schema as text", feed("", "\"1\""), kInvalidResponse},
        {"bad version", feed("", "1", "0.7"), kUnsafeRelease},
        {"other download page", std::string(R"({"schema":1,"version":"0.7.0","download_url":"https://evil.test/downloads.html","summary":""})"), kUnsafeRelease},
        {"summary of 1200 bytes", feed("", "1", "0.7.0", summary1200), nullptr},
        {"summary of 1201 bytes", feed("", "1", "0.7.0", summary1201), kUnsafeRelease},
        {"400 three-byte characters", feed("", "1", "0.7.0", wide400), nullptr},
        {"401 three-byte characters", feed("", "1", "0.7.0", wide400 + "\xE2\x82\xAC"), kUnsafeRelease},
        {"second value after the object", feed() + " {}", kInvalidResponse},
        {"not an object", "[1]", kInvalidResponse},
        {"byte order mark", "\xEF\xBB\xBF" + feed(), kInvalidResponse},
        {"nine packages", feed(nine), kInvalidManifest},
        {"repeated kind", feed(kDeb + "," + kDeb), kInvalidManifest},
        {"upper-case checksum", feed(package_json("deb", "linux-x86_64.deb", "0.7.0", "1", std::string(63, 'a') + "A")), kInvalidManifest},
        {"63-character checksum", feed(package_json("deb", "linux-x86_64.deb", "0.7.0", "1", std::string(63, 'a'))), kInvalidManifest},
        {"size 0", feed(package_json("deb", "linux-x86_64.deb", "0.7.0", "0")), kInvalidManifest},
        {"size 512 MiB", feed(package_json("deb", "linux-x86_64.deb", "0.7.0", "536870912")), nullptr},
        {"size above 512 MiB", feed(package_json("deb", "linux-x86_64.deb", "0.7.0", "536870913")), kInvalidManifest},
        {"negative size", feed(package_json("deb", "linux-x86_64.deb", "0.7.0", "-1")), kInvalidResponse},
        {"url of another version", feed(package_json("deb", "linux-x86_64.deb", "0.6.9")), kInvalidManifest},
        {"arch arm64", feed(std::string(kDeb).replace(kDeb.find("x86_64"), 6, "arm64")), kInvalidManifest},
        {"unknown format", feed(package_json("snap", "linux-x86_64.snap")), kInvalidManifest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto release = parse_release(c.text, kSite);
        if (c.refusal) {
            // Has to be the fatal form, since error() may not be read from a result that holds a
            // release. A failure here ends the whole test, not just this case.
            ASSERT_FALSE(release.has_value());
            EXPECT_EQ(release.error(), c.refusal);
        } else {
            EXPECT_TRUE(release.has_value()) << release.error();
        }
    }
}

TEST(Release, SizeLimitComesBeforeReading)
{
    std::string padded = feed();
    // Fills the feed with blanks up to exactly the limit. Trailing blanks are valid, so the extra
    // one below can be refused for its size alone.
    padded += std::string(kMaxUpdateResponse - padded.size(), ' ');
    EXPECT_TRUE(parse_release(padded, kSite).has_value());
    EXPECT_EQ(parse_release(padded + " ", kSite).error(), kResponseTooLarge);
}

TEST(Release, SignatureCoversTheExactBytes)
{
    const test::SigningKey maker;
    const test::SigningKey stranger;
    const UpdateSource source{std::string(kSite), "updates.test", {maker.public_key()}};
    const std::string text = feed(kDeb);
    const std::string signature = maker.sign(text);

    EXPECT_TRUE(read_signed_release(text, signature, source).has_value());

    std::string changed = text;
    // Turns "Fixes." into "fixes.", which is still a valid feed, so nothing but the signature can
    // refuse it.
    changed[changed.find("Fixes")] = 'f';
    std::string bad_signature = signature;
    // Flips one bit and keeps the length, so the signature fails on its content.
    bad_signature[10] ^= 1;
    struct Case {
        const char* name;
        std::string bytes;
        std::string signature;
    };
    // Each case must give the same refusal, whatever part is wrong. The added blank would pass
    // parse_release(), which shows that the signature covers the raw bytes and not the parsed
    // content.
    const Case refused[] = {
        {"a changed byte", changed, signature},
        {"a trailing blank added", text + " ", signature},
        {"no signature", text, ""},
        {"a damaged signature", text, bad_signature},
        {"a signature one byte short", text, signature.substr(1)},
        {"an unknown key", text, stranger.sign(text)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        auto release = read_signed_release(c.bytes, c.signature, source);
        ASSERT_FALSE(release.has_value());
        EXPECT_EQ(release.error(), kUnsafeRelease);
    }

    // Any trusted key will do: a second key during a key change.
    const UpdateSource both{source.site, source.host, {stranger.public_key(), maker.public_key()}};
    // The matching key is second in the list, so a mismatch with the first must not end the
    // search.
    EXPECT_TRUE(read_signed_release(text, signature, both).has_value());
    // A signed feed that breaks the rules is still refused by them.
    const std::string unsafe = feed("", "2");
    // The signature is right here and schema 2 causes the refusal, with the same text that a bad
    // signature gives.
    EXPECT_EQ(read_signed_release(unsafe, maker.sign(unsafe), source).error(), kUnsafeRelease);
}

TEST(UpdateSource, NeedsASiteAndKeys)
{
    const test::SigningKey key;
    // Stands in for the environment lookup. Any name other than PELVO_UPDATE_SITE gets the keys.
    // The inner lambda copies both values, because the parameters are gone by the time it is
    // called.
    auto env_of = [](std::optional<std::string> site, std::optional<std::string> keys) {
        return [=](const char* name) -> std::optional<std::string> {
            return std::string_view(name) == "PELVO_UPDATE_SITE" ? site : keys;
        };
    };
    // Keys are separated by commas, and the same key given twice still counts as two. The host
    // loses the port, while the feed address keeps it.
    auto source = update_source(env_of("https://127.0.0.1:8443", key.hex() + "," + key.hex()));
    ASSERT_TRUE(source.has_value());
    EXPECT_EQ(source->host, "127.0.0.1");
    EXPECT_EQ(source->keys.size(), 2u);
    EXPECT_EQ(source->feed_url(), "https://127.0.0.1:8443/release.json");

    struct Case {
        const char* name;
        std::optional<std::string> site, keys;
    };
    // A site is https, a host and an optional port, with nothing after it, not even a slash. Port
    // 70000 is above the highest port, 65535. Dropping two hex digits makes a key one byte short,
    // and 64 times 'g' has the right length, so just its digits can be at fault.
    const Case refused[] = {
        {"nothing set (the default build)", std::nullopt, std::nullopt},
        {"no keys", "https://updates.test", std::nullopt},
        {"plain http", "http://updates.test", key.hex()},
        {"trailing slash", "https://updates.test/", key.hex()},
        {"a path", "https://updates.test/x", key.hex()},
        {"user info", "https://me@updates.test", key.hex()},
        {"port out of range", "https://updates.test:70000", key.hex()},
        {"short key", "https://updates.test", key.hex().substr(2)},
        {"key not hex", "https://updates.test", std::string(64, 'g')},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(update_source(env_of(c.site, c.keys)).has_value());
    }
}
