#pragma once

// The maker's servers for a test: release_stand_in.py over HTTPS on
// loopback, inside a private network namespace, with a certificate made
// now that curl trusts through CURL_CA_BUNDLE.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace pelvo::test {

class ReleaseStandIn {
public:
    ReleaseStandIn() = default;
    ~ReleaseStandIn();
    ReleaseStandIn(const ReleaseStandIn&) = delete;
    ReleaseStandIn& operator=(const ReleaseStandIn&) = delete;

    // Nothing on success, else why the test has to skip.
    std::optional<std::string> start();

    [[nodiscard]] const std::string& site() const { return m_site; }
    // A file served at `path` ("/release.json", ...).
    void serve(const std::string& path, const std::string& bytes) const;
    void control(const nlohmann::json& script) const;
    // The requests so far, oldest first.
    [[nodiscard]] std::vector<nlohmann::json> requests() const;
    void forget_requests() const;

private:
    TempDir m_dir;
    std::string m_site;
    int m_pid = -1;
};

}  // namespace pelvo::test
