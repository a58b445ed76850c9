#pragma once

#include "auth/attempt_throttle.h"
#include "auth/authenticator.h"
#include "crypto/password_hasher.h"
#include "mail/account_mailer.h"

#include <httplib.h>

namespace obralin::server {

// The signed-in user's name, password and e-mail address. A new password or address is told to
// the account's address, too.
class ProfileRoutes
{
public:
    ProfileRoutes(UserStore &users, SessionStore &sessions, const PasswordHasher &hasher,
                  AttemptThrottle &passwordGuesses, AccountMailer &mailer, const Authenticator &authenticator);

    void registerOn(httplib::Server &server);

private:
    void rename(const httplib::Request &request, httplib::Response &response);
    void changePassword(const httplib::Request &request, httplib::Response &response);
    void changeEmail(const httplib::Request &request, httplib::Response &response);
    // The device and address the caller signed in with.
    RequestOrigin originOf(const AuthenticatedSession &caller, const httplib::Request &request);
    // A wrong current password is 400: 401 would tell the client that its token is no good.
    void requireCurrentPassword(const httplib::Request &request, const UserRecord &user, const std::string &password);

    UserStore &users_;
    SessionStore &sessions_;
    const PasswordHasher &hasher_;
    AttemptThrottle &passwordGuesses_;
    AccountMailer &mailer_;
    const Authenticator &authenticator_;
};

} // namespace obralin::server
