/*
 * Declares the byte type and the crypto helpers the other crypto code builds on. asBytes views a
 * string's characters as unsigned bytes without copying, so the view must not outlive the string.
 */
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace obralin::server {

using Bytes = std::vector<unsigned char>;

Bytes randomBytes(std::size_t count);
Bytes hmacSha1(std::span<const unsigned char> key, std::span<const unsigned char> message);
Bytes hmacSha256(std::span<const unsigned char> key, std::span<const unsigned char> message);
std::string sha256Hex(std::string_view data);
bool constantTimeEquals(std::span<const unsigned char> left, std::span<const unsigned char> right);

inline std::span<const unsigned char> asBytes(std::string_view text)
{
    return {reinterpret_cast<const unsigned char *>(text.data()), text.size()};
}

} // namespace obralin::server
