#pragma once

#include "storage/user_record.h"

#include <string>

namespace obralin::server {

// Who sent an authorised request, and through which sign-in session.
struct AuthenticatedSession
{
    UserRecord user;
    std::string sessionId;
};

} // namespace obralin::server
