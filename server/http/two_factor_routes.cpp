/*
 * Serves the routes that turn two-factor authentication on and off and renew recovery codes. setup
 * seals a fresh random secret as the pending secret and sends it back once, encoded, with an
 * otpauth URI for an authenticator app. enable must present a current code for that pending
 * secret. The store then gets the hashes of a new recovery-code set, while the plain codes go only
 * into the reply. disable and renewRecoveryCodes share requireUserWithCode, which checks a code
 * against the enabled secret. Every code check goes through TwoFactorCodes.
 */
#include "http/two_factor_routes.h"

#include "core/text.h"
#include "crypto/base32.h"
#include "crypto/recovery_codes.h"
#include "http/api_error.h"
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
                                 TwoFactorCodes &codes, const Authenticator &authenticator)
    : users_(users)
    , hasher_(hasher)
    , secretBox_(secretBox)
    , codes_(codes)
    , authenticator_(authenticator)
{
}

void TwoFactorRoutes::registerOn(httplib::Server &server)
{
    server.Post("/auth/2fa/setup", routeHandler(*this, &TwoFactorRoutes::setup));
    server.Post("/auth/2fa/enable", routeHandler(*this, &TwoFactorRoutes::enable));
    server.Post("/auth/2fa/disable", routeHandler(*this, &TwoFactorRoutes::disable));
    server.Post("/auth/2fa/recovery-codes", routeHandler(*this, &TwoFactorRoutes::renewRecoveryCodes));
}

void TwoFactorRoutes::setup(const httplib::Request &request, httplib::Response &response)
{
    const UserRecord user = authenticator_.require(request).user;
    // Refused once enabled, so setup cannot put a new secret next to the one in use.
    if (user.twoFactorEnabled())
        throw ApiError(400, Text::TwoFactorAlreadyOn);

    const Bytes secret = randomBytes(secretBytes);
    // Only the sealed form goes to the store; the plain secret leaves the server only in this
    // reply.
    users_.setPendingTotpSecret(user.id, secretBox_.seal(secret));
    const std::string encoded = base32Encode(secret);
    // Base32 is the form in which authenticator apps take a secret.
    replySecretJson(response, 200, {{"secret", encoded}, {"otpauth_uri", otpauthUri(user.email, encoded)}});
}

void TwoFactorRoutes::enable(const httplib::Request &request, httplib::Response &response)
{
    const UserRecord user = authenticator_.require(request).user;
    // The body is validated before the state checks, so a malformed body is a validation error
    // even when two-factor is already on.
    RequestFields fields(request.body);
    const std::string code = fields.code("code");
    fields.finish();

    if (user.twoFactorEnabled())
        throw ApiError(400, Text::TwoFactorAlreadyOn);
    if (!user.pendingTotpSecret)
        throw ApiError(400, Text::TwoFactorSetupFirst);
    // Only one-time codes are accepted here, since no recovery codes exist before enable.
    requireCode(request, user, *user.pendingTotpSecret, code, TwoFactorCodes::Accepted::OneTimeCodes);

    const std::vector<std::string> codes = recovery_codes::generate();
    // The plain codes go only into the reply; the store receives their hashes.
    users_.enableTwoFactor(user.id, hashesOf(codes));
    replySecretJson(response, 200, {{"recovery_codes", codes}});
}

void TwoFactorRoutes::disable(const httplib::Request &request, httplib::Response &response)
{
    const UserRecord user = requireUserWithCode(request, TwoFactorCodes::Accepted::OneTimeOrRecoveryCodes);
    users_.disableTwoFactor(user.id);
    replyJson(response, 200, {{"message", "Two-factor authentication is off."}});
}

void TwoFactorRoutes::renewRecoveryCodes(const httplib::Request &request, httplib::Response &response)
{
    // Only the authenticator app: a recovery code would renew the very set it belongs to.
    const UserRecord user = requireUserWithCode(request, TwoFactorCodes::Accepted::OneTimeCodes);
    const std::vector<std::string> codes = recovery_codes::generate();
    users_.replaceRecoveryCodes(user.id, hashesOf(codes));
    replySecretJson(response, 200, {{"recovery_codes", codes}});
}

UserRecord TwoFactorRoutes::requireUserWithCode(const httplib::Request &request, TwoFactorCodes::Accepted accepted)
{
    const UserRecord user = authenticator_.require(request).user;
    RequestFields fields(request.body);
    const std::string code = fields.code("code");
    fields.finish();

    // The dereference below relies on twoFactorEnabled being true only when totpSecret is set.
    if (!user.twoFactorEnabled())
        throw ApiError(400, Text::TwoFactorNotOn);
    requireCode(request, user, *user.totpSecret, code, accepted);
    return user;
}

void TwoFactorRoutes::requireCode(const httplib::Request &request, const UserRecord &user,
                                  const std::string &sealedSecret, const std::string &code,
                                  TwoFactorCodes::Accepted accepted)
{
    if (!codes_.use(request, user, sealedSecret, code, accepted))
        throw ApiError::aboutMember("code", 400, Text::CodeInvalid);
}

std::vector<std::string> TwoFactorRoutes::hashesOf(const std::vector<std::string> &recoveryCodes) const
{
    std::vector<std::string> hashes;
    std::ranges::transform(recoveryCodes, std::back_inserter(hashes), [&](const std::string &recoveryCode) {
        // The code is normalized before hashing, in the same form useRecoveryCode verifies, so a
        // code typed in another form still matches.
        return hasher_.hash(recovery_codes::normalized(recoveryCode));
    });
    return hashes;
}

} // namespace obralin::server
