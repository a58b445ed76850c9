#pragma once

#include "auth/authenticator.h"

#include <httplib.h>

namespace obralin::server {

// The devices the account is signed in on, and signing them out remotely.
class SessionRoutes
{
public:
    SessionRoutes(SessionStore &sessions, const Authenticator &authenticator, const Clock &clock);

    void registerOn(httplib::Server &server);

private:
    void list(const httplib::Request &request, httplib::Response &response);
    void revoke(const httplib::Request &request, httplib::Response &response);
    void revokeOthers(const httplib::Request &request, httplib::Response &response);

    SessionStore &sessions_;
    const Authenticator &authenticator_;
    const Clock &clock_;
};

} // namespace obralin::server
