#pragma once

#include "crypto/hashing_lane.h"

#include <string>
#include <string_view>

namespace obralin::server {

// Argon2id password hashes in the self-describing form libsodium writes ("$argon2id$v=19$..."),
// computed one lane's width at a time.
class PasswordHasher
{
public:
    PasswordHasher();

    std::string hash(std::string_view password) const;
    bool verify(std::string_view hash, std::string_view password) const;
    // False, after as long as verify() takes: a refusal for an address without an account must
    // not come back sooner than one for a wrong password.
    bool verifyWithoutAccount(std::string_view password) const;

private:
    std::string computeHash(std::string_view password) const;

    mutable HashingLane lane_;
    std::string unmatchableHash_;
};

} // namespace obralin::server
