/*
 * Converts bytes to and from the base32 alphabet below by streaming bits through a small buffer:
 * encoding shifts in eight bits per byte and emits five at a time, and decoding shifts in five per
 * character and emits eight at a time.
 */
#include "crypto/base32.h"

#include <cctype>

namespace obralin::server {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

} // namespace

std::string base32Encode(std::span<const unsigned char> bytes)
{
    std::string text;
    unsigned int buffer = 0;
    int bits = 0;
    for (const unsigned char byte : bytes) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            text += alphabet[(buffer >> bits) & 0x1F];
        }
    }
    // Leftover bits are filled with zeros on the right. One byte gives its top five bits, then its
    // last three shifted left by two.
    if (bits > 0)
        text += alphabet[(buffer << (5 - bits)) & 0x1F];
    return text;
}

std::optional<Bytes> base32Decode(std::string_view text)
{
    Bytes bytes;
    unsigned int buffer = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == ' ' || c == '=')
            continue;
        const auto position = alphabet.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        if (position == std::string_view::npos)
            return std::nullopt;
        buffer = (buffer << 5) | static_cast<unsigned int>(position);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    return bytes;
}

} // namespace obralin::server
