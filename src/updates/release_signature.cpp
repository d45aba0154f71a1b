#include "updates/release_signature.h"

#include "outside/outside_calls.h"
#include "outside/outside_loader.h"

namespace pelvo {

bool verify_release_signature(std::string_view message, std::string_view signature,
                              std::span<const ReleaseKey> keys)
{
    // Without the module nothing verifies (read_signed_release says why).
    const auto calls = outside_calls();
    if (!calls || signature.size() != kReleaseSignatureSize)
        return false;
    for (const auto& key : keys)
        if ((*calls)->verify_ed25519(key.data(), key.size(), message, signature))
            return true;
    return false;
}

}  // namespace pelvo
