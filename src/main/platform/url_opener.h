#pragma once

// Opening a web address in the desktop's default browser.

#include <expected>
#include <string>
#include <string_view>

namespace pelvo::platform {

// Refusal text when an address may not be handed to the browser: only
// http and https addresses with a host and without user info, white space or
// control characters.
std::expected<void, std::string> check_browser_url(std::string_view url);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Asks the desktop to open the address; the error is a readable text.
    virtual std::expected<void, std::string> open(const std::string& url) = 0;
};

// Starts "xdg-open" with the address as its single argument (no shell).
class DesktopUrlOpener final : public UrlOpener {
public:
    std::expected<void, std::string> open(const std::string& url) override;
};

}  // namespace pelvo::platform
