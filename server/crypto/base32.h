#pragma once

#include "crypto/primitives.h"

#include <optional>
#include <string>
#include <string_view>

namespace obralin::server {

// RFC 4648 base32, upper case and without padding: the form authenticator apps take.
std::string base32Encode(std::span<const unsigned char> bytes);
// Accepts either case, ignores spaces and trailing "="; nullopt for any other character.
std::optional<Bytes> base32Decode(std::string_view text);

} // namespace obralin::server
