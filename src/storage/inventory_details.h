#pragma once

// The JSON record of a service or domain, stored in operational_inventory.data.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "storage/app_error.h"

namespace pelvo {

inline constexpr int kServiceKind = 0;
inline constexpr int kDomainKind = 1;
// The most services and domains together that a workspace holds.
inline constexpr std::int64_t kMaxInventoryRecords = 5000;

// "service" for kind 0, "domain" for any other kind.
std::string_view inventory_type_text(int kind);

struct Details {
    std::string name;
    std::string address;
    std::string version;
    std::string ports;
    std::string parent;
    std::string registrar;
    std::string registered;
    std::string expires;
    std::string cdn;
    std::string business;
    std::string tags;
    std::string notes;
    std::string protocol;
    std::string transport;
    bool pending_confirmation = false;

    bool operator==(const Details&) const = default;
};

// The fourteen texts of a record in their stored order (name, address,
// version, ports, parent, registrar, registered, expires, cdn, business,
// tags, notes, protocol, transport), as views.
inline constexpr std::size_t kDetailsTexts = 14;
struct DetailsViews {
    std::array<std::string_view, kDetailsTexts> texts;
    bool pending_confirmation = false;
};
DetailsViews views_of(const Details& details);
Details details_of(const DetailsViews& views);

// Compact object with all fifteen members in their fixed order. Fails with
// `Json` when a text is not well-formed UTF-8.
Result<std::string> serialize_details(const Details& details);
Result<std::string> serialize_details(const DetailsViews& details);

// Strict reader: the object form (exact keys, no repeats, required keys
// present, texts as strings) or the older array form of 12 to 15 values.
// Fails with `Json`.
Result<Details> parse_details(std::string_view text);
// The same reader handing views into the parsed document to `use`, which
// must copy what it keeps: no `Details` is made.
Status parse_details(std::string_view text, const std::function<void(const DetailsViews&)>& use);

}  // namespace pelvo
