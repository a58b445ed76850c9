#include "http/auth_routes.h"

#include "core/ip_address.h"
#include "core/text.h"
#include "crypto/base32.h"
#include "crypto/primitives.h"
#include "http/accept_language.h"
#include "http/api_error.h"
#include "http/attempt_gate.h"
#include "http/replies.h"
#include "http/request_fields.h"
#include "http/route_handler.h"
#include "http/user_json.h"

namespace obralin::server {
namespace {

constexpr std::size_t sessionIdBytes = 15;
// The body member of sign-in that carries a one-time or recovery code.
constexpr std::string_view codeMember = "otp_code";

std::string newSessionId()
{
    return toLowerAscii(base32Encode(randomBytes(sessionIdBytes)));
}

// The body's "device_data" first; the device headers every request carries fill the gaps.
DeviceDescription describeDevice(const RequestFields &fields, const httplib::Request &request)
{
    DeviceDescription device = fields.deviceData("device_data");
    const auto fillFromHeader = [&](std::optional<std::string> &field, const char *header) {
        if (!field)
            field = deviceDetail(headerText(request.get_header_value(header)));
    };
    fillFromHeader(device.model, "X-Device-Model");
    fillFromHeader(device.platform, "X-Device-Platform");
    fillFromHeader(device.osVersion, "X-OS-Version");
    fillFromHeader(device.appVersion, "X-App-Version");
    fillFromHeader(device.deviceId, "X-Device-Id");
    return device;
}

// The public address the client found out, else the peer's address (the client sends 0.0.0.0
// when it could not find out).
std::string clientAddress(const RequestFields &fields, const httplib::Request &request)
{
    const auto stated = fields.optionalText("ip_address");
    return stated && isSpecificIpAddress(*stated) ? *stated : peerAddress(request);
}

} // namespace

AuthRoutes::AuthRoutes(Dependencies dependencies)
    : deps_(dependencies)
{
}

void AuthRoutes::registerOn(httplib::Server &server)
{
    server.Post("/auth/register", routeHandler(*this, &AuthRoutes::registerAccount));
    server.Post("/auth/login", routeHandler(*this, &AuthRoutes::login));
    server.Post("/auth/forgot-password", routeHandler(*this, &AuthRoutes::forgotPassword));
    server.Get("/auth/autologin", routeHandler(*this, &AuthRoutes::autologin));
}

void AuthRoutes::registerAccount(const httplib::Request &request, httplib::Response &response)
{
    RequestFields fields(request.body);
    const std::string email = fields.email("email");
    const std::string fullName = fields.displayName("full_name");
    const std::string password = fields.newPassword("password", {email, fullName});
    fields.finish();

    const auto user = deps_.users.create(email, fullName, deps_.hasher.hash(password),
                                         std::chrono::floor<std::chrono::seconds>(deps_.clock.now()));
    if (!user)
        throw ApiError(409, Text::EmailTaken);
    deps_.mailer.sendAddressConfirmation(*user);
    replyJson(response, 201, toJson(*user));
}

void AuthRoutes::login(const httplib::Request &request, httplib::Response &response)
{
    RequestFields fields(request.body);
    const std::string email = toLowerAscii(trimmed(fields.text("email")));
    const std::string password = fields.text("password");
    const std::optional<std::string> code = fields.optionalCode(codeMember);
    fields.finish();

    admitAttempt(deps_.passwordGuesses, email, request, Text::TooManySignInAttempts);
    const auto user = deps_.users.findByEmail(email);
    const bool passwordMatches =
        user ? deps_.hasher.verify(user->passwordHash, password) : deps_.hasher.verifyWithoutAccount(password);
    if (!passwordMatches) {
        // No text of the service's own: the client words a refused sign-in in the user's language.
        replyJson(response, 401, nlohmann::json::object());
        return;
    }
    forgiveAttempt(deps_.passwordGuesses, email, request);
    // Only a right password gets this far, so the code step tells nobody else that it was right.
    if (user->twoFactorEnabled())
        requireSecondFactor(request, *user, code);
    if (!user->emailConfirmed) {
        // The client has no way to ask for the link again, so a sign-in attempt sends a fresh one.
        deps_.mailer.sendAddressConfirmation(*user);
        throw ApiError(403, Text::ConfirmEmailFirst);
    }

    const auto now = std::chrono::floor<std::chrono::seconds>(deps_.clock.now());
    deps_.sessions.purgeExpired(now);
    const SessionRecord session{
        newSessionId(),           user->id, describeDevice(fields, request), clientAddress(fields, request), now, now,
        now + deps_.tokenLifetime};
    deps_.sessions.add(session);
    if (deps_.knownDevices.record(user->id, session.device.deviceId, now) == KnownDeviceStore::Sighting::New)
        deps_.mailer.sendNewDeviceAlert(*user, RequestOrigin::of(session), preferredLanguage(request));
    replySecretJson(response, 200,
                    {{"access_token", deps_.tokens.issue({user->id, session.id, now, session.expiresAt})},
                     {"token_type", "bearer"}});
}

void AuthRoutes::forgotPassword(const httplib::Request &request, httplib::Response &response)
{
    RequestFields fields(request.body);
    const std::string email = fields.email("email");
    fields.finish();

    // Each request may write a message, so each one counts, not only failures.
    admitAttempt(deps_.resetRequests, email, request, Text::TooManyResetRequests);
    if (const auto user = deps_.users.findByEmail(email))
        deps_.mailer.sendPasswordReset(*user);
    // The same answer either way: nobody learns from it whether an address has an account.
    replyJson(response, 202, {{"message", "If an account uses this address, a password reset link is on its way."}});
}

void AuthRoutes::autologin(const httplib::Request &request, httplib::Response &response)
{
    replyJson(response, 200, toJson(deps_.authenticator.require(request).user));
}

void AuthRoutes::requireSecondFactor(const httplib::Request &request, const UserRecord &user,
                                     const std::optional<std::string> &code)
{
    // A 401 like a wrong password's, since no session exists yet; the error about the code member
    // is what tells a client to ask for the code.
    if (!code)
        throw ApiError::aboutMember(std::string(codeMember), 401, Text::CodeNeeded);
    if (!deps_.twoFactorCodes.use(request, user, *user.totpSecret, *code,
                                  TwoFactorCodes::Accepted::OneTimeOrRecoveryCodes))
        throw ApiError::aboutMember(std::string(codeMember), 401, Text::CodeInvalid);
}

} // namespace obralin::server
