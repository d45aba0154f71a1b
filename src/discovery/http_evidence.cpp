#include "discovery/http_evidence.h"

#include <QString>
#include <QUrl>

#include <map>

#include "discovery/public_rules.h"
#include "discovery/sitemap_reader.h"
#include "discovery/text_rules.h"

namespace pelvo {

namespace {

constexpr std::size_t kMaxHeaderEvidenceCodePoints = 256;

bool is_tag_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_name_character(char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '-'; }

// href, src and rel of one tag (the text after "<", before ">").
std::map<std::string, std::string> parse_tag_attributes(std::string_view tag)
{
    std::map<std::string, std::string> kept;
    std::size_t i = 0;
    const std::size_t n = tag.size();
    for (;;) {
        while (i < n && !is_ascii_letter(tag[i]))
            ++i;
        if (i >= n)
            break;
        const std::size_t name_start = i;
        while (i < n && is_name_character(tag[i]))
            ++i;
        const std::string name = ascii_lower(tag.substr(name_start, i - name_start));
        while (i < n && is_tag_blank(tag[i]))
            ++i;
        if (i >= n)
            break;
        if (tag[i] != '=')
            continue;
        ++i;
        while (i < n && is_tag_blank(tag[i]))
            ++i;
        if (i >= n)
            break;
        std::string_view value;
        if (tag[i] == '"' || tag[i] == '\'') {
            const char quote = tag[i];
            const std::size_t start = i + 1;
            const std::size_t close = tag.find(quote, start);
            if (close == std::string_view::npos) {
                value = tag.substr(std::min(start, n));
                i = n;
            } else {
                value = tag.substr(start, close - start);
                i = close + 1;
            }
        } else {
            const std::size_t start = i;
            while (i < n && !is_tag_blank(tag[i]))
                ++i;
            value = tag.substr(start, i - start);
        }
        if (name != "href" && name != "src" && name != "rel")
            continue;
        if (auto decoded = decode_xml_character_data(value))
            kept[name] = std::move(*decoded);
    }
    return kept;
}

bool has_canonical_token(std::string_view rel)
{
    const auto points = decode_utf8(rel);
    std::string token;
    const auto check = [&] { return ascii_equal_ignoring_case(token, "canonical"); };
    if (!points)
        return false;
    for (const char32_t c : *points) {
        if (is_unicode_space(c)) {
            if (check())
                return true;
            token.clear();
        } else {
            append_utf8(token, c);
        }
    }
    return check();
}


void queue_if_in_scope(SitemapQueue& queue, std::string_view scope_domain, const std::string& address,
                       std::uint8_t depth)
{
    const auto host = validate_public_url(address);
    if (host && is_same_or_subdomain(*host, scope_domain) && queue.size() <= kMaxQueuedBeforeAdd)
        queue.push_back({address, depth});
}

}  // namespace

std::vector<HtmlLink> scan_html_links(std::string_view body)
{
    std::vector<HtmlLink> links;
    std::size_t position = 0;
    while (links.size() < kMaxHtmlLinks) {
        const std::size_t open = body.find('<', position);
        if (open == std::string_view::npos)
            break;
        const std::size_t close = body.find('>', open);
        if (close == std::string_view::npos)
            break;
        if (close - open <= kMaxHtmlTagBytes) {
            const auto attributes = parse_tag_attributes(body.substr(open + 1, close - open - 1));
            const auto rel = attributes.find("rel");
            const bool canonical = rel != attributes.end() && has_canonical_token(rel->second);
            if (const auto href = attributes.find("href"); href != attributes.end())
                links.push_back({href->second, canonical});
            if (const auto src = attributes.find("src"); src != attributes.end())
                links.push_back({src->second, false});
        }
        position = close + 1;
        if (position >= body.size())
            break;
    }
    return links;
}

std::optional<std::string> resolve_page_link(std::string_view page_url, std::string_view reference)
{
    if (reference.size() > kMaxReferenceBytes)
        return std::nullopt;
    const auto points = decode_utf8(reference);
    if (!points)
        return std::nullopt;
    for (const char32_t c : *points) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == U'\\')
            return std::nullopt;
    }
    const QUrl base(QString::fromUtf8(page_url.data(), static_cast<qsizetype>(page_url.size())));
    if (!base.isValid() || base.isRelative())
        return std::nullopt;
    const std::string trimmed = trim_unicode_space(reference);
    // An empty reference is the page itself (QUrl calls it invalid).
    const QUrl relative(QString::fromStdString(trimmed));
    if (!trimmed.empty() && !relative.isValid())
        return std::nullopt;
    QUrl resolved = trimmed.empty() ? base : base.resolved(relative);
    if (!resolved.isValid() || resolved.hasQuery() || !resolved.userName().isEmpty() || !resolved.password().isEmpty())
        return std::nullopt;
    resolved.setFragment(QString());
    // Serialised as the URL standard does: no default port.
    if ((resolved.scheme() == u"https" && resolved.port() == 443) || (resolved.scheme() == u"http" && resolved.port() == 80))
        resolved.setPort(-1);
    std::string serialised;
    // Escaped, brackets and braces stay one address wherever it is handed on.
    for (const char c : resolved.toString(QUrl::FullyEncoded).toStdString()) {
        switch (c) {
        case '[': serialised += "%5B"; break;
        case ']': serialised += "%5D"; break;
        case '{': serialised += "%7B"; break;
        case '}': serialised += "%7D"; break;
        default: serialised += c;
        }
    }
    if (!validate_public_url(serialised))
        return std::nullopt;
    return serialised;
}

void record_referenced_host(DiscoveryReport& report, std::string_view scope_domain, std::string_view found_url,
                            std::string_view source, std::string_view found_at)
{
    const auto host = validate_public_url(found_url);
    if (!host)
        return;
    if (is_same_or_subdomain(*host, scope_domain)) {
        if (*host == report.host)
            return;
        push_observation(report, new_report_observation("subdomain-candidate", *host, std::string(source),
                                                        "Referenced by " + std::string(source) + " at " +
                                                            std::string(found_at) + "; relationship is not verified",
                                                        60));
        return;
    }
    push_observation(report,
                     new_report_observation("external-reference", *host, std::string(source),
                                            "Referenced at " + std::string(found_at) +
                                                ". External provider or unrelated reference. Not proof of "
                                                "ownership; not automatically fetched or promoted.",
                                            40));
}

void collect_http_evidence(DiscoveryReport& report, std::string_view scope_domain, std::string_view page_url,
                           const CurlResponse& response, SitemapQueue& queue, std::uint8_t sitemap_depth)
{
    const std::string page(page_url);

    // 1. What the response says about itself.
    std::string evidence = "HTTP " + std::to_string(response.status) + "\n";
    bool first = true;
    for (const auto& [name, value] : response.headers) {
        if (name == "location" || name == "link")
            continue;
        if (!first)
            evidence += '\n';
        first = false;
        evidence += name + ": " + cut_to_code_points(value, kMaxHeaderEvidenceCodePoints);
    }
    evidence += "\nServer/CDN headers are self-reported; they do not establish software versions or origins.";
    push_observation(report, new_report_observation("http-evidence", page, sitemap_depth == 0 ? "http" : "sitemap",
                                                    std::move(evidence), 75));

    // 2. A redirect is recorded, never followed.
    if (const auto location = response.headers.find("location"); location != response.headers.end()) {
        if (const auto address = resolve_page_link(page_url, location->second)) {
            record_referenced_host(report, scope_domain, *address, "http-redirect", page_url);
            push_observation(report, new_report_observation("link-evidence", *address, "http-redirect",
                                                            "Location from " + page + ". Redirect was not followed.",
                                                            65));
        }
    }

    if (response.status < 200 || response.status > 299)
        return;

    // 4. Links of the body, whatever its type.
    for (const auto& link : scan_html_links(response.body)) {
        const auto address = resolve_page_link(page_url, link.reference);
        if (!address)
            continue;
        if (link.canonical) {
            record_referenced_host(report, scope_domain, *address, "html-canonical", page_url);
            push_observation(report, new_report_observation("link-evidence", *address, "html-canonical",
                                                            "Canonical declaration from " + page +
                                                                "; a declaration, not a verified deployment "
                                                                "relationship",
                                                            65));
        } else {
            record_referenced_host(report, scope_domain, *address, "html-link", page_url);
        }
    }

    // 5. Link header entries.
    if (const auto link = response.headers.find("link"); link != response.headers.end()) {
        std::string_view rest = link->second;
        for (std::size_t piece = 0; piece < kMaxLinkHeaderPieces; ++piece) {
            const auto comma = rest.find(',');
            const std::string_view part = rest.substr(0, comma);
            const auto open = part.find('<');
            const auto close = open == std::string_view::npos ? open : part.find('>', open);
            if (close != std::string_view::npos) {
                if (const auto address = resolve_page_link(page_url, part.substr(open + 1, close - open - 1))) {
                    record_referenced_host(report, scope_domain, *address, "http-link", page_url);
                    push_observation(report, new_report_observation("link-evidence", *address, "http-link",
                                                                    "Link header from " + page +
                                                                        "; not followed automatically",
                                                                    60));
                }
            }
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
    }

    // 6. A sitemap document.
    const std::string leading_trimmed = trim_unicode_space(response.body);
    const auto content_type = response.headers.find("content-type");
    const bool xml_named = page_url.ends_with(".xml") ||
                           (content_type != response.headers.end() && content_type->second.find("xml") != std::string::npos);
    if (!leading_trimmed.empty() && leading_trimmed.front() == '<' && xml_named) {
        const auto sitemap = read_sitemap_locations(response.body);
        if (!sitemap) {
            push_warning(report, page + ": " + sitemap.error());
        } else {
            for (const auto& location : sitemap->locations) {
                const auto address = resolve_page_link(page_url, location);
                if (!address)
                    continue;
                record_referenced_host(report, scope_domain, *address, "sitemap", page_url);
                if (sitemap->index_seen && sitemap_depth < kMaxSitemapIndexDepth)
                    queue_if_in_scope(queue, scope_domain, *address, static_cast<std::uint8_t>(sitemap_depth + 1));
            }
        }
    }

    // 7. Sitemap lines of robots.txt.
    if (page_url.ends_with("/robots.txt")) {
        std::string_view rest = response.body;
        for (std::size_t line_count = 0; line_count < kMaxRobotsLines && !rest.empty(); ++line_count) {
            std::string_view line = text::take_line(rest);
            const auto colon = line.find(':');
            if (colon == std::string_view::npos)
                continue;
            if (!ascii_equal_ignoring_case(trim_unicode_space(line.substr(0, colon)), "sitemap"))
                continue;
            const auto address = resolve_page_link(page_url, line.substr(colon + 1));
            if (!address)
                continue;
            record_referenced_host(report, scope_domain, *address, "robots-sitemap", page_url);
            queue_if_in_scope(queue, scope_domain, *address, 1);
        }
    }
}

}  // namespace pelvo
