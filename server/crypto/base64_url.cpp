#include "crypto/base64_url.h"

#include <sodium.h>

namespace obralin::server {
namespace {

constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

} // namespace

std::string base64UrlEncode(std::span<const unsigned char> bytes)
{
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
    text.resize(text.size() - 1); // drop the terminating NUL the encoder writes
    return text;
}

std::optional<Bytes> base64UrlDecode(std::string_view text)
{
    Bytes bytes(text.size() * 3 / 4 + 1);
    std::size_t length = 0;
    const char *end = nullptr;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end, variant) != 0
        || end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

} // namespace obralin::server
