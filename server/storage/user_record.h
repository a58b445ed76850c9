#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace obralin::server {

struct UserRecord
{
    std::int64_t id = 0;
    std::string email;
    std::string fullName;
    std::string passwordHash;
    bool emailConfirmed = false;
    // Two-factor secrets, sealed with the service's SecretBox.
    std::optional<std::string> totpSecret;
    std::optional<std::string> pendingTotpSecret;
    std::chrono::sys_seconds createdAt;
    // The unused ones; none while two-factor authentication is off.
    int recoveryCodesLeft = 0;

    bool twoFactorEnabled() const { return totpSecret.has_value(); }
};

} // namespace obralin::server
