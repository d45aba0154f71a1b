/*
 * Generates a fresh Ed25519 key pair in memory through OpenSSL, hands out the public half as raw
 * bytes or as hex, and signs messages with the private half. m_key owns the pair for the life of
 * the object, so signatures and public key from one object belong together.
 */
#pragma once

// An Ed25519 key made for one test, standing in for the maker's release key.

#include <openssl/evp.h>

#include <memory>
#include <string>
#include <string_view>

#include "updates/update_source.h"

namespace pelvo::test {

class SigningKey {
public:
    SigningKey()
    {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
            EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
        // Stays null unless generation succeeds; m_key then takes ownership.
        EVP_PKEY* key = nullptr;
        if (ctx && EVP_PKEY_keygen_init(ctx.get()) == 1)
            EVP_PKEY_keygen(ctx.get(), &key);
        m_key.reset(key);
    }

    [[nodiscard]] ReleaseKey public_key() const
    {
        ReleaseKey raw{};
        // Tells OpenSSL the room in the buffer and receives the length written.
        std::size_t size = raw.size();
        EVP_PKEY_get_raw_public_key(m_key.get(), raw.data(), &size);
        return raw;
    }

    // The key as the build setting and the environment take it.
    [[nodiscard]] std::string hex() const
    {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string out;
        for (unsigned char b : public_key()) {
            // High half first: byte 0xa5 becomes "a5".
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
        return out;
    }

    [[nodiscard]] std::string sign(std::string_view message) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        std::string signature(64, '\0');
        std::size_t size = signature.size();
        // Ed25519 does its own hashing, so the digest must be null and the message has to be
        // signed in one call. Its signatures are 64 bytes long.
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, m_key.get());
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size());
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key{nullptr, EVP_PKEY_free};
};

}  // namespace pelvo::test
