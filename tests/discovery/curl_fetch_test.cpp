// curl's output split into a response; the collector's limits and texts;
// the exact argument vector.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "discovery/curl_fetch.h"
#include "support/ip_literal.h"

using namespace pelvo;
using namespace pelvo::test;
using namespace std::chrono_literals;

namespace {

std::string meta(int code, std::size_t size_header, const std::string& extra = "")
{
    return std::string(kCurlMetaMarker) + "{\"http_code\":" + std::to_string(code) +
           ",\"size_header\":" + std::to_string(size_header) + extra + "}";
}

std::string curl_output(const std::string& headers, const std::string& body, int code = 200,
                        const std::string& extra = "")
{
    return headers + body + meta(code, headers.size(), extra);
}

}  // namespace

TEST(CurlOutput, HeaderBlocksAndKeptHeaders)
{
    const std::string headers =
        "HTTP/1.1 100 Continue\r\nServer: interim\r\n\r\n"
        "HTTP/1.1 200 OK\r\nServer : demo\r\nX-Served-By: cache\r\nLink: <a>\r\nLINK: <b>\r\n"
        "Content-Type: text/html\r\nVia: " +
        std::string(3000, 'v') + "\r\n\r\n";
    const auto response = parse_curl_output(curl_output(headers, "<p>hi</p>", 200, ",\"certs\":\"PEM\""));
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "<p>hi</p>");
    EXPECT_EQ(response->certificates, "PEM");
    const std::map<std::string, std::string> expected = {
        {"server", "demo"}, {"link", "<b>"}, {"content-type", "text/html"}, {"via", std::string(2048, 'v')}};
    EXPECT_EQ(response->headers, expected);
}

TEST(CurlOutput, BodyThatLooksLikeHeadersStaysBody)
{
    // A 2xx body that itself begins with "HTTP/" is not a header block.
    const std::string body = "HTTP/1.1 302 Found\r\nLocation: https://evil.test/\r\n\r\nrest";
    const auto response = parse_curl_output(curl_output("HTTP/1.1 200 OK\r\nServer: real\r\n\r\n", body));
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->body, body);
    EXPECT_EQ(response->headers.at("server"), "real");
    EXPECT_FALSE(response->headers.contains("location"));

    // The marker inside the body: the last one is curl's.
    const std::string marked = "before" + std::string(kCurlMetaMarker) + "{\"http_code\":500}after";
    const auto kept = parse_curl_output(curl_output("HTTP/1.1 200 OK\r\n\r\n", marked));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->body, marked);
    EXPECT_EQ(kept->status, 200);

    // No headers at all and a tiny body; invalid UTF-8 is replaced.
    const auto tiny = parse_curl_output(curl_output("", "ab\xff"));
    ASSERT_TRUE(tiny);
    EXPECT_TRUE(tiny->headers.empty());
    EXPECT_EQ(tiny->body, "ab\uFFFD");
}

TEST(CurlOutput, FailureTexts)
{
    const std::string ok_headers = "HTTP/1.1 200 OK\r\n\r\n";
    struct Case {
        const char* name;
        std::string output;
        const char* error;
    };
    const Case cases[] = {
        {"no marker", "HTTP/1.1 200 OK\r\n\r\nbody", "curl metadata unavailable; update system curl"},
        {"empty output", "", "curl metadata unavailable; update system curl"},
        {"metadata too large", ok_headers + std::string(kCurlMetaMarker) + "{\"http_code\":200,\"x\":\"" +
                                   std::string(kCurlMetadataLimit, 'x') + "\"}",
         "HTTP metadata exceeded limit"},
        {"metadata not JSON", ok_headers + std::string(kCurlMetaMarker) + "{", "Invalid curl metadata"},
        {"metadata not an object", ok_headers + std::string(kCurlMetaMarker) + "[200]", "Missing HTTP status"},
        {"status 0", curl_output(ok_headers, "", 0), "Missing HTTP status"},
        {"status 600", curl_output(ok_headers, "", 600), "Missing HTTP status"},
        {"status fraction", ok_headers + std::string(kCurlMetaMarker) + "{\"http_code\":200.5,\"size_header\":19}",
         "Missing HTTP status"},
        {"status text", ok_headers + std::string(kCurlMetaMarker) + "{\"http_code\":\"200\",\"size_header\":19}",
         "Missing HTTP status"},
        {"no header size", ok_headers + std::string(kCurlMetaMarker) + "{\"http_code\":200}", "Invalid curl metadata"},
        {"header size past the response", ok_headers + meta(200, 500), "Invalid HTTP headers"},
        {"block without blank line", "HTTP/1.1 200 OK\r\nServer: x\r\n" + meta(200, 28), "Invalid HTTP headers"},
        {"headers over limit", [] {
             const std::string big = "HTTP/1.1 200 OK\r\nX: " + std::string(kCurlHeaderLimit, 'a') + "\r\n\r\n";
             return curl_output(big, "");
         }(),
         "HTTP headers exceeded limit"},
        {"body over limit", curl_output(ok_headers, std::string(kCurlBodyLimit + 1, 'b')), "HTTP body exceeded limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto response = parse_curl_output(c.output);
        ASSERT_FALSE(response);
        EXPECT_EQ(response.error(), c.error);
    }
    EXPECT_TRUE(parse_curl_output(curl_output(ok_headers, "", 599)));
    EXPECT_TRUE(parse_curl_output(curl_output(ok_headers, std::string(kCurlBodyLimit, 'b'))));
    const std::string exact = "HTTP/1.1 200 OK\r\nX: " + std::string(kCurlHeaderLimit - 24, 'a') + "\r\n\r\n";
    ASSERT_EQ(exact.size(), kCurlHeaderLimit);
    EXPECT_TRUE(parse_curl_output(curl_output(exact, "")));
}

TEST(CurlCollector, LimitsExitCodesAndTheWatchdog)
{
    EXPECT_EQ(run_collector("/bin/sh", {"-c", "printf 0123456789"}, 10).value(), "0123456789");
    EXPECT_EQ(run_collector("/bin/sh", {"-c", "printf 0123456789a"}, 10).error(), "Collector output exceeded its limit");
    EXPECT_EQ(run_collector("/bin/sh", {"-c", "exit 28"}, 10).error(), "Collector failed or timed out (exit code 28)");
    EXPECT_EQ(run_collector("/nonexistent/curl", {}, 10).error(), "Collector unavailable: No such file or directory");
    // The deadline is shortened here only to keep the test quick.
    EXPECT_EQ(run_collector("/bin/sh", {"-c", "exec sleep 60"}, 10, 200ms).error(),
              "Collector failed or timed out (killed)");
}

TEST(CurlFetch, ExactArgumentsAndRefusedTargets)
{
    const auto arguments = discovery_curl_arguments("https://shop.example.com/", "shop.example.com", ip("2400::1"));
    const std::vector<std::string> expected = {
        "--disable", "--globoff", "--silent", "--show-error", "--proto", "=http,https", "--connect-timeout", "4", "--max-time", "8",
        "--max-filesize", "2097152", "--user-agent", "PELVO-discovery/0.2", "--include", "--write-out",
        "\nPELVO_CURL_META_V1:%{json}", "--noproxy", "*", "--resolve", "shop.example.com:443:[2400::1]",
        "https://shop.example.com/"};
    EXPECT_EQ(arguments, expected);
    EXPECT_EQ(discovery_curl_arguments("http://shop.example.com/", "shop.example.com", ip("192.0.3.1"))[20],
              "shop.example.com:80:192.0.3.1");

    // Nothing is started for a refused URL or address list.
    const std::string never = "/nonexistent/curl";
    EXPECT_EQ(run_discovery_curl("HTTPS://shop.example.com/", {ip("192.0.3.1")}, never).error(), "Invalid public URL");
    const char* not_public = "HTTP target did not resolve exclusively to public addresses";
    EXPECT_EQ(run_discovery_curl("https://shop.example.com/", {}, never).error(), not_public);
    EXPECT_EQ(run_discovery_curl("https://shop.example.com/", {ip("192.0.3.1"), ip("10.0.0.1")}, never).error(),
              not_public);
    EXPECT_EQ(run_discovery_curl("https://shop.example.com/", {ip("192.0.3.1")}, never).error(),
              "Collector unavailable: No such file or directory");
}
