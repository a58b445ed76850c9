#pragma once

#include <string>
#include <string_view>

namespace obralin::server {

// Argon2id password hashes in the self-describing form libsodium writes ("$argon2id$v=19$...").
class PasswordHasher {
public:
    PasswordHasher();

    std::string hash(std::string_view password) const;
    bool verify(std::string_view hash, std::string_view password) const;
};

} // namespace obralin::server
