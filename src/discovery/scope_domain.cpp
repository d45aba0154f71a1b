/*
 * Cuts a host name down to its registrable domain with libpsl and pushes the result onto a report
 * as an observation.
 */
#include "discovery/scope_domain.h"

#include <libpsl.h>

namespace pelvo {

namespace {

// Debian's list; the built-in one only when that file is missing.
const psl_ctx_t* suffix_list()
{
    // Chosen once, on the first call, and shared by later callers; the language makes this
    // initialisation thread-safe.
    static const psl_ctx_t* const list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
}

}  // namespace

std::string scope_domain(std::string_view host)
{
    const std::string name(host);
    const psl_ctx_t* list = suffix_list();
    // The result points into name's own buffer, so it is copied into a string before name goes
    // away.
    const char* registrable = list ? psl_registrable_domain(list, name.c_str()) : nullptr;
    return registrable ? std::string(registrable) : name;
}

void add_discovery_scope_observation(DiscoveryReport& report)
{
    push_observation(report, new_report_observation("discovery-scope", scope_domain(report.host), "public-suffix-list",
                                                    "Offline public/private suffix rules. Shared-hosting tenants stay "
                                                    "separate. Scope does not establish ownership.",
                                                    90));
}

}  // namespace pelvo
