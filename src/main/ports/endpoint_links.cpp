#include "main/ports/endpoint_links.h"

#include "storage/text.h"

namespace pelvo {

std::optional<std::string> endpoint_browser_url(std::string_view protocol, std::string_view address)
{
    std::string scheme = text::ascii_lower(text::trim(protocol));
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    return scheme + "://" + std::string(address);
}

}  // namespace pelvo
