/*
 * Wraps OpenSSL for the basic operations: random bytes, HMAC with SHA-1 or SHA-256, a lowercase
 * hex SHA-256 digest, and a comparison whose time does not depend on the bytes compared. Each
 * OpenSSL failure throws a runtime_error.
 */
#include "crypto/primitives.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace obralin::server {
namespace {

Bytes hmac(const EVP_MD *digest, std::span<const unsigned char> key, std::span<const unsigned char> message)
{
    // The buffer starts at the largest digest size and is cut to the length HMAC reports: 20 bytes
    // for SHA-1, 32 for SHA-256.
    Bytes mac(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (HMAC(digest, key.data(), static_cast<int>(key.size()), message.data(), message.size(), mac.data(), &length)
        == nullptr)
        throw std::runtime_error("HMAC failed");
    mac.resize(length);
    return mac;
}

} // namespace

Bytes randomBytes(std::size_t count)
{
    Bytes bytes(count);
    // count is cast to int, so it must fit in an int.
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("the random number generator failed");
    return bytes;
}

Bytes hmacSha1(std::span<const unsigned char> key, std::span<const unsigned char> message)
{
    return hmac(EVP_sha1(), key, message);
}

Bytes hmacSha256(std::span<const unsigned char> key, std::span<const unsigned char> message)
{
    return hmac(EVP_sha256(), key, message);
}

std::string sha256Hex(std::string_view data)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static constexpr std::string_view hexDigits = "0123456789abcdef";
    std::string hex;
    // Two hex digits per byte, high nibble first: the byte 0xA7 gives "a7", and a SHA-256 digest
    // gives 64 characters.
    for (unsigned int i = 0; i < length; ++i) {
        hex += hexDigits[digest[i] >> 4];
        hex += hexDigits[digest[i] & 0x0F];
    }
    return hex;
}

bool constantTimeEquals(std::span<const unsigned char> left, std::span<const unsigned char> right)
{
    // Sizes are compared first in ordinary time, so timing can reveal only a length mismatch.
    // CRYPTO_memcmp then reads every byte.
    return left.size() == right.size() && CRYPTO_memcmp(left.data(), right.data(), left.size()) == 0;
}

} // namespace obralin::server
