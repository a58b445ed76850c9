#pragma once

#include "auth/authenticator.h"
#include "crypto/secret_box.h"

#include <httplib.h>

namespace obralin::server {

// Two-factor authentication with an authenticator app: setup keeps a new secret pending until
// enable proves the app has it; disable takes a current code or an unused recovery code.
class TwoFactorRoutes {
public:
    TwoFactorRoutes(UserStore &users, const SecretBox &secretBox, const Authenticator &authenticator,
                    const Clock &clock);

    void registerOn(httplib::Server &server);

private:
    void setup(const httplib::Request &request, httplib::Response &response);
    void enable(const httplib::Request &request, httplib::Response &response);
    void disable(const httplib::Request &request, httplib::Response &response);
    bool isCurrentCode(const std::string &sealedSecret, const std::string &code) const;

    UserStore &users_;
    const SecretBox &secretBox_;
    const Authenticator &authenticator_;
    const Clock &clock_;
};

} // namespace obralin::server
