#include "http/two_factor_routes.h"

#include "core/text.h"
#include "crypto/base32.h"
#include "crypto/recovery_codes.h"
#include "crypto/totp.h"
#include "http/api_error.h"
#include "http/attempt_gate.h"
#include "http/replies.h"
#include "http/request_fields.h"
#include "http/route_handler.h"

#include <algorithm>

namespace obralin::server {
namespace {

constexpr std::size_t secretBytes = 20; // the HMAC-SHA-1 block RFC 4226 recommends
constexpr std::string_view issuer = "Obralin";

std::string otpauthUri(const std::string &email, const std::string &secret)
{
    return "otpauth://totp/" + std::string(issuer) + ":" + percentEncoded(email) + "?secret=" + secret
        + "&issuer=" + std::string(issuer);
}

} // namespace

TwoFactorRoutes::TwoFactorRoutes(UserStore &users, const PasswordHasher &hasher, const SecretBox &secretBox,
                                 AttemptThrottle &codeGuesses, const Authenticator &authenticator, const Clock &clock)
    : users_(users)
    , hasher_(hasher)
    , secretBox_(secretBox)
    , codeGuesses_(codeGuesses)
    , authenticator_(authenticator)
    , clock_(clock)
{
}

void TwoFactorRoutes::registerOn(httplib::Server &server)
{
    server.Post("/auth/2fa/setup", routeHandler(*this, &TwoFactorRoutes::setup));
    server.Post("/auth/2fa/enable", routeHandler(*this, &TwoFactorRoutes::enable));
    server.Post("/auth/2fa/disable", routeHandler(*this, &TwoFactorRoutes::disable));
}

void TwoFactorRoutes::setup(const httplib::Request &request, httplib::Response &response)
{
    const UserRecord user = authenticator_.require(request).user;
    if (user.twoFactorEnabled())
        throw ApiError(400, "Two-factor authentication is already on.");

    const Bytes secret = randomBytes(secretBytes);
    users_.setPendingTotpSecret(user.id, secretBox_.seal(secret));
    const std::string encoded = base32Encode(secret);
    replySecretJson(response, 200, {{"secret", encoded}, {"otpauth_uri", otpauthUri(user.email, encoded)}});
}

void TwoFactorRoutes::enable(const httplib::Request &request, httplib::Response &response)
{
    const UserRecord user = authenticator_.require(request).user;
    RequestFields fields(request.body);
    const std::string code = fields.code("code");
    fields.finish();

    if (user.twoFactorEnabled())
        throw ApiError(400, "Two-factor authentication is already on.");
    if (!user.pendingTotpSecret)
        throw ApiError(400, "Start the two-factor setup first.");
    requireCode(request, user, *user.pendingTotpSecret, code, false);

    const std::vector<std::string> codes = recovery_codes::generate();
    std::vector<std::string> hashes;
    std::ranges::transform(codes, std::back_inserter(hashes),
                           [&](const std::string &recoveryCode) { return hasher_.hash(recovery_codes::normalized(recoveryCode)); });
    users_.enableTwoFactor(user.id, hashes);
    replySecretJson(response, 200, {{"recovery_codes", codes}});
}

void TwoFactorRoutes::disable(const httplib::Request &request, httplib::Response &response)
{
    const UserRecord user = authenticator_.require(request).user;
    RequestFields fields(request.body);
    const std::string code = fields.code("code");
    fields.finish();

    if (!user.twoFactorEnabled())
        throw ApiError(400, "Two-factor authentication is not on.");
    requireCode(request, user, *user.totpSecret, code, true);

    users_.disableTwoFactor(user.id);
    replyJson(response, 200, {{"message", "Two-factor authentication is off."}});
}

void TwoFactorRoutes::requireCode(const httplib::Request &request, const UserRecord &user,
                                  const std::string &sealedSecret, const std::string &code, bool recoveryCodesToo)
{
    const std::string account = std::to_string(user.id);
    admitAttempt(codeGuesses_, account, request, "Too many wrong codes");
    if (!useOneTimeCode(user, sealedSecret, code) && !(recoveryCodesToo && useRecoveryCode(user, code)))
        throw ApiError(400, "The code is not valid.");
    forgiveAttempt(codeGuesses_, account, request);
}

bool TwoFactorRoutes::useOneTimeCode(const UserRecord &user, const std::string &sealedSecret, const std::string &code)
{
    auto secret = secretBox_.open(sealedSecret);
    if (!secret)
        throw std::runtime_error("a two-factor secret cannot be decrypted: was the encryption key replaced?");
    std::string digits = code;
    std::erase(digits, ' ');
    const auto step =
        Totp(std::move(*secret)).matchingStep(digits, std::chrono::floor<std::chrono::seconds>(clock_.now()));
    return step && users_.claimTotpStep(user.id, *step);
}

bool TwoFactorRoutes::useRecoveryCode(const UserRecord &user, const std::string &code)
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
