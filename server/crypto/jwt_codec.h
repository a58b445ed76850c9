#pragma once

#include "crypto/token_claims.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace obralin::server {

// Issues and checks HS256 JSON Web Tokens carrying "sub" (the user id), "sid" (the session id),
// "iat" and "exp".
class JwtCodec
{
public:
    explicit JwtCodec(std::string secret);

    std::string issue(const TokenClaims &claims) const;
    // nullopt unless the signature is ours, the header names HS256 and `now` is before "exp".
    std::optional<TokenClaims> verify(std::string_view token, std::chrono::system_clock::time_point now) const;

private:
    std::string signature(std::string_view signingInput) const;

    std::string secret_;
};

} // namespace obralin::server
