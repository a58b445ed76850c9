#pragma once

#include "auth/attempt_throttle.h"
#include "auth/authenticator.h"
#include "crypto/password_hasher.h"
#include "crypto/secret_box.h"

#include <httplib.h>

namespace obralin::server {

// Two-factor authentication with an authenticator app: setup keeps a new secret pending until
// enable proves the app has it; disable takes a current code or an unused recovery code.
// Each one-time code works once, and wrong codes are throttled per account.
class TwoFactorRoutes {
public:
    TwoFactorRoutes(UserStore &users, const PasswordHasher &hasher, const SecretBox &secretBox,
                    AttemptThrottle &codeGuesses, const Authenticator &authenticator, const Clock &clock);

    void registerOn(httplib::Server &server);

private:
    void setup(const httplib::Request &request, httplib::Response &response);
    void enable(const httplib::Request &request, httplib::Response &response);
    void disable(const httplib::Request &request, httplib::Response &response);
    // Throws 400 unless `code` is a current one-time code of `sealedSecret` not used before (or, if
    // asked, an unused recovery code), and 429 when the account has had too many wrong ones.
    void requireCode(const httplib::Request &request, const UserRecord &user, const std::string &sealedSecret,
                     const std::string &code, bool recoveryCodesToo);
    bool useOneTimeCode(const UserRecord &user, const std::string &sealedSecret, const std::string &code);
    bool useRecoveryCode(const UserRecord &user, const std::string &code);

    UserStore &users_;
    const PasswordHasher &hasher_;
    const SecretBox &secretBox_;
    AttemptThrottle &codeGuesses_;
    const Authenticator &authenticator_;
    const Clock &clock_;
};

} // namespace obralin::server
