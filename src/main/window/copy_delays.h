#pragma once

// How long copy confirmations and copied credentials last.

#include <chrono>

namespace pelvo {

inline constexpr std::chrono::milliseconds kCopyFeedbackDelay{1600};
inline constexpr std::chrono::milliseconds kCredentialClearDelay{30000};

}  // namespace pelvo
