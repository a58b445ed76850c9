/*
 * Wraps libsodium's base64 routines in two variants, URL-safe without padding and the original
 * with padding. Both variants share one encoder and one decoder, each of which sizes its buffer
 * from the input.
 */
#include "crypto/base64_url.h"

#include <sodium.h>

namespace obralin::server {
namespace {

constexpr int urlVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
constexpr int mimeVariant = sodium_base64_VARIANT_ORIGINAL;

std::string encode(std::span<const unsigned char> bytes, int variant)
{
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
    text.resize(text.size() - 1); // drop the terminating NUL the encoder writes
    return text;
}

std::optional<Bytes> decode(std::string_view text, int variant)
{
    // Three bytes per four characters, plus one for a partial last group. Six characters get room
    // for five bytes, of which four are filled.
    Bytes bytes(text.size() * 3 / 4 + 1);
    std::size_t length = 0;
    const char *end = nullptr;
    // The text is refused when decoding fails or when it stops early, because end then points at
    // the first character that was not used.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end, variant) != 0
        || end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

} // namespace

std::string base64UrlEncode(std::span<const unsigned char> bytes)
{
    return encode(bytes, urlVariant);
}

std::optional<Bytes> base64UrlDecode(std::string_view text)
{
    return decode(text, urlVariant);
}

std::string base64Encode(std::span<const unsigned char> bytes)
{
    return encode(bytes, mimeVariant);
}

} // namespace obralin::server
