/*
 * Resolves a request's bearer token to its user and session, refusing with 401 at the first step
 * that fails: the header, the token, the session, then the user.
 */
#include "auth/authenticator.h"

#include "core/text.h"
#include "http/api_error.h"

namespace obralin::server {
namespace {

constexpr std::string_view bearerPrefix = "bearer ";

[[noreturn]] void refuse(Text detail)
{
    // The WWW-Authenticate header tells the client that a bearer token is expected.
    throw ApiError(401, detail, {{"WWW-Authenticate", "Bearer"}});
}

} // namespace

Authenticator::Authenticator(const JwtCodec &tokens, SessionStore &sessions, UserStore &users, const Clock &clock)
    : tokens_(tokens)
    , sessions_(sessions)
    , users_(users)
    , clock_(clock)
{
}

AuthenticatedSession Authenticator::require(const httplib::Request &request) const
{
    const std::string authorization = request.get_header_value("Authorization");
    // The comparison ignores case, so "Bearer" and "BEARER" both pass; substr on a shorter header
    // just yields all of it.
    if (toLowerAscii(authorization.substr(0, bearerPrefix.size())) != bearerPrefix)
        refuse(Text::NotAuthenticated);

    const auto now = clock_.now();
    const auto claims = tokens_.verify(trimmed(authorization.substr(bearerPrefix.size())), now);
    if (!claims)
        refuse(Text::TokenInvalid);
    // The session is touched only after the signature checks out, with the time cut to whole
    // seconds.
    if (!sessions_.touch(claims->sessionId, claims->userId, std::chrono::floor<std::chrono::seconds>(now)))
        refuse(Text::SessionSignedOut);
    auto user = users_.findById(claims->userId);
    if (!user)
        refuse(Text::TokenInvalid);
    return {std::move(*user), claims->sessionId};
}

} // namespace obralin::server
