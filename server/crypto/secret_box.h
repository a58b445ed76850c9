#pragma once

#include "crypto/primitives.h"

#include <optional>
#include <string>
#include <string_view>

namespace obralin::server {

// Authenticated encryption (XSalsa20-Poly1305) for secrets the service must read back,
// such as two-factor secrets, so that a copy of the database alone does not reveal them.
class SecretBox
{
public:
    // Any text works as the key: it is hashed down to the cipher's key size.
    explicit SecretBox(std::string_view keyText);

    // Base64url of nonce and ciphertext.
    std::string seal(std::span<const unsigned char> plaintext) const;
    // nullopt when the text was not sealed with this key or was altered.
    std::optional<Bytes> open(std::string_view sealed) const;

private:
    Bytes key_;
};

} // namespace obralin::server
