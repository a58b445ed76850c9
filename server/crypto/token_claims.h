#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace obralin::server {

// What an access token says: whose it is, which sign-in session it belongs to, until when it holds.
struct TokenClaims
{
    std::int64_t userId = 0;
    std::string sessionId;
    std::chrono::sys_seconds issuedAt;
    std::chrono::sys_seconds expiresAt;
};

} // namespace obralin::server
