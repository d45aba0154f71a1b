#pragma once

// The JSON record of a service or domain, stored in operational_inventory.data.

#include <array>
#include <cstdint>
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

// The fourteen texts of a record in their stored order.
inline constexpr std::array<std::string Details::*, 14> kDetailsTexts{
    &Details::name,       &Details::address, &Details::version, &Details::ports,    &Details::parent,
    &Details::registrar,  &Details::registered, &Details::expires, &Details::cdn,  &Details::business,
    &Details::tags,       &Details::notes,   &Details::protocol, &Details::transport,
};

// Compact object with all fifteen members in their fixed order. Fails with
// `Json` when a text is not well-formed UTF-8.
Result<std::string> serialize_details(const Details& details);
// The same from the fourteen texts in their stored order.
Result<std::string> serialize_details(const std::array<std::string_view, kDetailsTexts.size()>& texts,
                                      bool pending_confirmation);

// Strict reader: the object form (exact keys, no repeats, required keys
// present, texts as strings) or the older array form of 12 to 15 values.
// Fails with `Json`.
Result<Details> parse_details(std::string_view text);

}  // namespace pelvo
