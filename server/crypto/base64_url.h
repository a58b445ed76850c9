#pragma once

#include "crypto/primitives.h"

#include <optional>
#include <string>
#include <string_view>

namespace obralin::server {

// Base64url without padding (RFC 4648 section 5), as JWTs and link tokens use it.
std::string base64UrlEncode(std::span<const unsigned char> bytes);
std::optional<Bytes> base64UrlDecode(std::string_view text);
// Base64 with padding (RFC 4648 section 4), as mail headers use it.
std::string base64Encode(std::span<const unsigned char> bytes);

} // namespace obralin::server
