#pragma once

#include "auth/authenticator.h"
#include "auth/attempt_throttle.h"
#include "crypto/password_hasher.h"
#include "http/two_factor_codes.h"
#include "mail/account_mailer.h"
#include "storage/known_device_store.h"

#include <httplib.h>

namespace obralin::server {

// Registration, sign-in (with an alert to the account when a device it does not know signs in),
// the password-reset request and the current user.
class AuthRoutes
{
public:
    struct Dependencies
    {
        UserStore &users;
        SessionStore &sessions;
        KnownDeviceStore &knownDevices;
        const PasswordHasher &hasher;
        const JwtCodec &tokens;
        // Wrong passwords count together wherever the password is asked for.
        AttemptThrottle &passwordGuesses;
        TwoFactorCodes &twoFactorCodes;
        AttemptThrottle &resetRequests;
        AccountMailer &mailer;
        const Authenticator &authenticator;
        const Clock &clock;
        std::chrono::seconds tokenLifetime;
    };

    explicit AuthRoutes(Dependencies dependencies);

    void registerOn(httplib::Server &server);

private:
    void registerAccount(const httplib::Request &request, httplib::Response &response);
    void login(const httplib::Request &request, httplib::Response &response);
    void forgotPassword(const httplib::Request &request, httplib::Response &response);
    void autologin(const httplib::Request &request, httplib::Response &response);
    // Throws 401 with an error about the code member unless `code` is a right code of the
    // account's two-factor authentication.
    void requireSecondFactor(const httplib::Request &request, const UserRecord &user,
                             const std::optional<std::string> &code);

    Dependencies deps_;
};

} // namespace obralin::server
