#pragma once

// Ed25519 signatures over the exact bytes of the release feed.

#include <span>
#include <string_view>

#include "updates/update_source.h"

namespace pelvo {

inline constexpr std::size_t kReleaseSignatureSize = 64;

// True when `signature` (64 raw bytes) signs `message` under one of the keys.
bool verify_release_signature(std::string_view message, std::string_view signature,
                              std::span<const ReleaseKey> keys);

}  // namespace pelvo
