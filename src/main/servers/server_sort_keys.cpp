/*
 * Parses addresses and custom values into keys and orders texts by those keys, falling back to the
 * texts themselves when neither side parsed. Each compare function expects the keys made from the
 * very texts it is given.
 */
#include "main/servers/server_sort_keys.h"

#include <arpa/inet.h>

#include <cmath>
#include <cstring>

#include "storage/custom_columns.h"
#include "storage/text.h"

namespace pelvo {

namespace {

int three_way(auto a, auto b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

AddressKey address_key(std::string_view text)
{
    AddressKey key;
    // Keeps the copy and its closing NUL within buf; a longer text stays rank 2.
    if (text.size() > 64)
        return key;
    char buf[65];
    std::memcpy(buf, text.data(), text.size());
    buf[text.size()] = '\0';
    if (std::strlen(buf) != text.size())  // an embedded NUL is no address
        return key;
    in_addr v4{};
    if (inet_pton(AF_INET, buf, &v4) == 1) {
        key.rank = 0;
        std::memcpy(key.bytes.data(), &v4, 4);  // network order: most significant first
        return key;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, buf, &v6) == 1) {
        key.rank = 1;
        std::memcpy(key.bytes.data(), &v6, 16);
    }
    return key;
}

int compare_address_text(std::string_view a, const AddressKey& ka, std::string_view b, const AddressKey& kb)
{
    if (ka.rank != kb.rank)
        return three_way(ka.rank, kb.rank);
    if (ka.rank == 2)
        return text::ascii_icompare(a, b);
    int c = std::memcmp(ka.bytes.data(), kb.bytes.data(), ka.rank == 0 ? 4 : 16);
    return three_way(c, 0);
}

std::optional<double> custom_number(std::string_view raw) { return parse_decimal_number(text::trim(raw)); }

int compare_custom_values(std::string_view a, const std::optional<double>& na, std::string_view b,
                          const std::optional<double>& nb)
{
    if (na && nb) {
        if (*na != *nb)
            return *na < *nb ? -1 : 1;
        // Arguments are swapped on purpose: for a = -0 and b = +0 this is three_way(0, 1), which
        // gives -1.
        return three_way(std::signbit(*nb), std::signbit(*na));  // -0 first
    }
    if (na)
        return -1;
    if (nb)
        return 1;
    return text::ascii_icompare(a, b);
}

}  // namespace pelvo
