#pragma once

#include "app/server_options.h"
#include "auth/authenticator.h"
#include "auth/attempt_throttle.h"
#include "crypto/jwt_codec.h"
#include "crypto/password_hasher.h"
#include "crypto/secret_box.h"
#include "http/auth_routes.h"
#include "http/ip_echo_routes.h"
#include "http/link_routes.h"
#include "http/profile_routes.h"
#include "http/session_routes.h"
#include "http/two_factor_routes.h"
#include "mail/account_mailer.h"
#include "mail/outbox.h"
#include "storage/database.h"
#include "storage/known_device_store.h"
#include "storage/link_token_store.h"
#include "storage/session_store.h"
#include "storage/user_store.h"

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>

namespace obralin::server {

// The whole service: prepares the data folder, binds the port and answers requests until stopped.
class AccountServer
{
public:
    // Binds the port already, so the URL is known before run().
    AccountServer(const ServerOptions &options, const Clock &clock);

    // "https://127.0.0.1:8443": where the service listens, and what its mailed links start with.
    const std::string &baseUrl() const { return baseUrl_; }

    // Announces "listening on <url>" on standard output, then serves until stop().
    void run();
    // Safe from any thread, also before run() has started listening.
    void stop();

private:
    std::unique_ptr<httplib::Server> http_;
    std::string baseUrl_;
    std::atomic<bool> finished_{false};

    Database database_;
    UserStore users_;
    SessionStore sessions_;
    KnownDeviceStore knownDevices_;
    LinkTokenStore linkTokens_;
    PasswordHasher hasher_;
    SecretBox secretBox_;
    JwtCodec tokens_;
    AttemptThrottle passwordGuesses_;
    AttemptThrottle codeGuesses_;
    AttemptThrottle resetRequests_;
    TwoFactorCodes twoFactorCodes_;
    Outbox outbox_;
    AccountMailer mailer_;
    Authenticator authenticator_;

    AuthRoutes authRoutes_;
    ProfileRoutes profileRoutes_;
    TwoFactorRoutes twoFactorRoutes_;
    SessionRoutes sessionRoutes_;
    LinkRoutes linkRoutes_;
    IpEchoRoutes ipEchoRoutes_;
};

} // namespace obralin::server
