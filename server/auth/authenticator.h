#pragma once

#include "auth/authenticated_session.h"
#include "core/clock.h"
#include "crypto/jwt_codec.h"
#include "storage/session_store.h"
#include "storage/user_store.h"

#include <httplib.h>

namespace obralin::server {

// Checks the bearer token of a request: a valid signature, not expired, and its session row
// still there. Every accepted request counts as activity of that session.
class Authenticator
{
public:
    Authenticator(const JwtCodec &tokens, SessionStore &sessions, UserStore &users, const Clock &clock);

    // Throws ApiError 401 when the request carries no usable token.
    AuthenticatedSession require(const httplib::Request &request) const;

private:
    const JwtCodec &tokens_;
    SessionStore &sessions_;
    UserStore &users_;
    const Clock &clock_;
};

} // namespace obralin::server
