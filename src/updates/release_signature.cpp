/*
 * Checks a detached Ed25519 signature over raw bytes against a list of public keys, using OpenSSL.
 * A wrong length is refused first, then the keys are tried in order until one verifies. Each try
 * creates and frees its own OpenSSL objects, so no state passes between keys or calls.
 */
#include "updates/release_signature.h"

#include <openssl/evp.h>

#include <memory>

namespace pelvo {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

bool verify_with(const ReleaseKey& raw, std::string_view message, std::string_view signature)
{
    std::unique_ptr<EVP_PKEY, KeyFree> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size()));
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // A key OpenSSL rejects counts as no match, and the caller goes on to the next key.
    if (!key || !context)
        return false;
    // Ed25519 signs the message itself: no separate digest.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Compared with 1 because the call can also return a negative error code, which would read as
    // true in a plain boolean test.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

}  // namespace

bool verify_release_signature(std::string_view message, std::string_view signature,
                              std::span<const ReleaseKey> keys)
{
    if (signature.size() != kReleaseSignatureSize)
        return false;
    // With an empty key list the loop does nothing and the signature is refused.
    for (const auto& key : keys)
        if (verify_with(key, message, signature))
            return true;
    return false;
}

}  // namespace pelvo
