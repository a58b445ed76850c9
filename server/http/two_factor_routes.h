#pragma once

#include "auth/authenticator.h"
#include "crypto/password_hasher.h"
#include "crypto/secret_box.h"
#include "http/two_factor_codes.h"

#include <httplib.h>

#include <string>
#include <vector>

namespace obralin::server {

// Two-factor authentication with an authenticator app: setup keeps a new secret pending until
// enable proves the app has it; disable takes a current code or an unused recovery code; a
// current code gets a new set of recovery codes.
class TwoFactorRoutes
{
public:
    TwoFactorRoutes(UserStore &users, const PasswordHasher &hasher, const SecretBox &secretBox, TwoFactorCodes &codes,
                    const Authenticator &authenticator);

    void registerOn(httplib::Server &server);

private:
    void setup(const httplib::Request &request, httplib::Response &response);
    void enable(const httplib::Request &request, httplib::Response &response);
    void disable(const httplib::Request &request, httplib::Response &response);
    void renewRecoveryCodes(const httplib::Request &request, httplib::Response &response);
    // The signed-in user, whose two-factor authentication is on and who sent a code it accepts
    // in the body's "code"; else throws as requireCode does, or 400 when two-factor is off.
    UserRecord requireUserWithCode(const httplib::Request &request, TwoFactorCodes::Accepted accepted);
    // Throws 400, with an error about the "code" member, unless TwoFactorCodes accepts `code`.
    void requireCode(const httplib::Request &request, const UserRecord &user, const std::string &sealedSecret,
                     const std::string &code, TwoFactorCodes::Accepted accepted);
    // What is stored of recovery codes: salted slow hashes.
    std::vector<std::string> hashesOf(const std::vector<std::string> &recoveryCodes) const;

    UserStore &users_;
    const PasswordHasher &hasher_;
    const SecretBox &secretBox_;
    TwoFactorCodes &codes_;
    const Authenticator &authenticator_;
};

} // namespace obralin::server
