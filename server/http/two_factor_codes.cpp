/*
 * Checks a second-factor code for an account under one throttle keyed by the user's id. use admits
 * the attempt, then tries the code as a one-time code. When the caller allows it, it also tries
 * the code as a recovery code. The throttle is cleared only on success, and both paths ask the
 * UserStore to claim or consume what matched.
 */
#include "http/two_factor_codes.h"

#include "crypto/recovery_codes.h"
#include "crypto/totp.h"
#include "http/attempt_gate.h"

#include <stdexcept>

namespace obralin::server {

TwoFactorCodes::TwoFactorCodes(UserStore &users, const PasswordHasher &hasher, const SecretBox &secretBox,
                               AttemptThrottle &codeGuesses, const Clock &clock)
    : users_(users)
    , hasher_(hasher)
    , secretBox_(secretBox)
    , codeGuesses_(codeGuesses)
    , clock_(clock)
{
}

bool TwoFactorCodes::use(const httplib::Request &request, const UserRecord &user, const std::string &sealedSecret,
                         const std::string &code, Accepted accepted)
{
    // Keyed by id rather than address, so the count is not tied to the account's current e-mail
    // address.
    const std::string account = std::to_string(user.id);
    admitAttempt(codeGuesses_, account, request, Text::TooManyWrongCodes);
    if (!useOneTimeCode(user, sealedSecret, code)
        && !(accepted == Accepted::OneTimeOrRecoveryCodes && useRecoveryCode(user, code)))
        return false;
    forgiveAttempt(codeGuesses_, account, request);
    return true;
}

bool TwoFactorCodes::useOneTimeCode(const UserRecord &user, const std::string &sealedSecret, const std::string &code)
{
    auto secret = secretBox_.open(sealedSecret);
    if (!secret)
        throw std::runtime_error("a two-factor secret cannot be decrypted: was the encryption key replaced?");
    std::string digits = code;
    // Spaces are removed, so "123 456" is read as "123456".
    std::erase(digits, ' ');
    const auto step =
        Totp(std::move(*secret)).matchingStep(digits, std::chrono::floor<std::chrono::seconds>(clock_.now()));
    // A matching step counts only if the store lets this user claim it, so the same code sent
    // twice is refused the second time.
    return step && users_.claimTotpStep(user.id, *step);
}

bool TwoFactorCodes::useRecoveryCode(const UserRecord &user, const std::string &code)
{
    const std::string normalized = recovery_codes::normalized(code);
    // Anything else (a mistyped one-time code, say) is not worth a round of slow hashes.
    if (normalized.size() != recovery_codes::length)
        return false;
    for (const std::string &hash : users_.recoveryCodeHashes(user.id))
        if (hasher_.verify(hash, normalized))
            return users_.consumeRecoveryCode(user.id, hash);
    return false;
}

} // namespace obralin::server
