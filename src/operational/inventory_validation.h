#pragma once

// Checks and normalisation of a service's or domain's details before saving.

#include <string_view>

#include "storage/app_error.h"
#include "storage/inventory_details.h"

namespace pelvo {

// Trims and rewrites the record in place (tags, protocol, domain names) and
// returns the first refusal. On failure the record may be partly normalised.
// `kept_transport` is the stored record's own transport, which stays valid
// as it is even outside TCP, UDP and Unspecified (another tool wrote it).
Status validate_inventory_details(Details& details, int kind, std::string_view kept_transport = {});

// True for the empty text and for real YYYY-MM-DD dates from 1900 on.
bool is_valid_iso_date(std::string_view text);

}  // namespace pelvo
