#pragma once

#include "auth/attempt_throttle.h"
#include "core/clock.h"
#include "crypto/password_hasher.h"
#include "crypto/secret_box.h"
#include "storage/user_store.h"

#include <httplib.h>

#include <string>

namespace obralin::server {

// Checks the codes of an account's two-factor authentication wherever one is asked for, so that
// wrong codes count on one throttle per account, and uses a right code up: a one-time code works
// once (and an older one no longer), a recovery code is spent.
class TwoFactorCodes
{
public:
    enum class Accepted { OneTimeCodes, OneTimeOrRecoveryCodes };

    TwoFactorCodes(UserStore &users, const PasswordHasher &hasher, const SecretBox &secretBox,
                   AttemptThrottle &codeGuesses, const Clock &clock);

    // Whether `code` is a current one-time code of `sealedSecret` not used before (or, when
    // accepted, an unused recovery code). Throws ApiError 429 while the account has had too many
    // wrong codes.
    bool use(const httplib::Request &request, const UserRecord &user, const std::string &sealedSecret,
             const std::string &code, Accepted accepted);

private:
    bool useOneTimeCode(const UserRecord &user, const std::string &sealedSecret, const std::string &code);
    bool useRecoveryCode(const UserRecord &user, const std::string &code);

    UserStore &users_;
    const PasswordHasher &hasher_;
    const SecretBox &secretBox_;
    AttemptThrottle &codeGuesses_;
    const Clock &clock_;
};

} // namespace obralin::server
