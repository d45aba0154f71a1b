// One fetched page: its first line is the Link header, the rest the body,
// read as HTML, robots.txt and sitemap at once.

#include <cstddef>
#include <cstdint>
#include <string>

#include "discovery/http_evidence.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto line_end = input.find('\n');
    pelvo::CurlResponse response;
    response.status = 200;
    response.headers["link"] = input.substr(0, line_end);
    response.headers["location"] = input.substr(0, line_end);
    response.headers["content-type"] = "application/xml";
    response.body = line_end == std::string::npos ? std::string() : input.substr(line_end + 1);
    pelvo::DiscoveryReport report;
    report.host = "shop.example.com";
    pelvo::SitemapQueue queue;
    pelvo::collect_http_evidence(report, "example.com", "https://shop.example.com/robots.txt", response, queue, 0);
    pelvo::collect_http_evidence(report, "example.com", "https://shop.example.com/sitemap.xml", response, queue, 1);
    return 0;
}
