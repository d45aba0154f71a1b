/*
 * Builds a curl command that asks a certificate search service for names under a domain, runs it,
 * and turns the JSON answer into report observations. The argument list is made first, with the
 * search address at its end; without a proxy, a pin to a checked public address is then put in
 * front of that address. The answer is read by a function that runs nothing itself. A failure at
 * one of these steps becomes a single warning in the report and ends the search.
 */
#include "discovery/ct_search.h"

#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "discovery/address_cache.h"
#include "discovery/public_rules.h"
#include "discovery/text_rules.h"
#include "process/program_path.h"

namespace pelvo {

Collected<std::vector<std::string>> ct_search_arguments(const CtService& service, std::string_view scope_domain,
                                                        const std::optional<std::string>& ct_proxy)
{
    // The percent sign is sent encoded: for example.org the query holds %25.example.org, which the
    // service decodes to the wildcard %.example.org.
    const std::string address = "https://" + service.host + "/?q=%25." + std::string(scope_domain) + "&output=json";
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::unexpected("Invalid CT provider URL");
    // Comparing the parsed host with the setting refuses a setting that holds more than a name:
    // crt.sh:8443 parses to the host crt.sh, which differs. Capital letters are refused too, as
    // QUrl lowers the host.
    if (url.scheme() != u"https" || url.host().toStdString() != service.host || url.path() != u"/" ||
        !url.userName().isEmpty() || !url.password().isEmpty() || url.port() != -1)
        return std::unexpected("Invalid CT provider target");

    std::vector<std::string> arguments =
        curl_arguments({"--silent", "--show-error", "--fail", "--proto", "=https", "--max-time", "8",
                        "--connect-timeout", "4", "--max-filesize", std::to_string(kCtOutputLimit)});
    if (!ct_proxy) {
        arguments.insert(arguments.end(), {"--noproxy", "*"});
    } else {
        const QUrl proxy(QString::fromStdString(*ct_proxy), QUrl::StrictMode);
        const QString scheme = proxy.scheme();
        // Plain socks5 is refused, because curl would then look the name up locally; with socks5h
        // the proxy does it.
        if (!proxy.isValid() || proxy.isRelative() ||
            (scheme != u"socks5h" && scheme != u"https" && scheme != u"http") || !proxy.userName().isEmpty() ||
            !proxy.password().isEmpty())
            return std::unexpected("Invalid CT proxy");
        arguments.insert(arguments.end(), {"--proxy", *ct_proxy, "--noproxy", ""});
    }
    arguments.push_back(address);
    return arguments;
}

Collected<std::vector<std::string>> read_ct_names(std::string_view answer, std::string_view scope_domain)
{
    if (!is_valid_utf8(answer))
        return std::unexpected("Invalid CT response encoding");
    // The false makes a syntax error come back as a discarded value instead of an exception.
    const auto json = nlohmann::json::parse(answer, nullptr, false);
    if (json.is_discarded())
        return std::unexpected("Invalid certificate transparency response");
    if (!json.is_array())
        return std::unexpected("Certificate transparency response was not a list");
    std::set<std::string> names;
    const std::size_t entries = std::min(json.size(), kMaxCtEntries);
    for (std::size_t i = 0; i < entries; ++i) {
        const auto& entry = json[i];
        if (!entry.is_object())
            continue;
        const auto value = entry.find("name_value");
        if (value == entry.end() || !value->is_string())
            continue;
        // One value can hold several names, one per line. The view points into the parsed JSON,
        // which outlives the loop.
        std::string_view rest = value->get_ref<const std::string&>();
        for (std::size_t line_count = 0; line_count < kMaxCtLinesPerEntry && !rest.empty(); ++line_count) {
            std::string name = trim_unicode_space(text::take_line(rest));
            while (!name.empty() && name.back() == '.')
                name.pop_back();
            name = ascii_lower(name);
            // Once 32 names are held, later ones are dropped, so the order of the answer decides
            // which names stay; the set only sorts those kept.
            if (!name.empty() && is_same_or_subdomain(name, scope_domain) && validate_public_url("https://" + name) &&
                names.size() < kMaxCtNames)
                names.insert(name);
        }
    }
    return std::vector<std::string>(names.begin(), names.end());
}

void search_certificate_transparency(DiscoveryReport& report, std::string_view scope_domain,
                                     const std::optional<std::string>& ct_proxy, const CtService& service,
                                     const std::string& curl, const HostResolver& resolver, const RunClock& clock)
{
    const auto fail = [&](const std::string& text) { push_warning(report, "Certificate transparency: " + text); };
    auto arguments = ct_search_arguments(service, scope_domain, ct_proxy);
    if (!arguments)
        return fail(arguments.error());
    if (!ct_proxy) {
        // A lookup of its own, so the service takes none of the run's.
        DnsAddressCache cache{{}, resolver};
        const AddressLookup lookup = lookup_host_addresses(cache, clock, service.host);
        if (lookup.no_free_slot)
            return fail(service.host + ": " + kNoLookupSlotText);
        // The empty list needs its own test, since all_of is true when there is nothing to check.
        if (lookup.addresses.empty() ||
            !std::all_of(lookup.addresses.begin(), lookup.addresses.end(), is_public_address))
            return fail("HTTP target did not resolve exclusively to public addresses");
        const std::string pin = curl_pin_entry(service.host, "443", lookup.addresses.front());
        // end() - 1 is the search address, so the pin goes in before it and the address stays
        // last.
        arguments->insert(arguments->end() - 1, {"--resolve", pin});
    }
    const auto output = run_collector(curl, *arguments, kCtOutputLimit);
    if (!output)
        return fail(output.error());
    const auto names = read_ct_names(*output, scope_domain);
    if (!names)
        return fail(names.error());
    for (const auto& name : *names)
        push_observation(report, new_report_observation("subdomain-candidate", name, "certificate-transparency",
                                                        "Historical " + service.display_name +
                                                            " certificate entry; not proof of current DNS, "
                                                            "reachability or ownership",
                                                        45));
}

}  // namespace pelvo
