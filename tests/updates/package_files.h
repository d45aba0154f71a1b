#pragma once

// Files the package tests hand to the download and the verification: their
// digest as the release names it, and writing them with a given mode.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <openssl/sha.h>

inline std::string sha256_hex(const std::string& bytes)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : digest) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes, mode_t mode = 0600)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ::chmod(path.c_str(), mode);
}
