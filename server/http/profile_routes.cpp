/*
 * Serves three signed-in routes that change the caller's own account: the display name, the
 * password and the e-mail address. Each handler first resolves the caller through the
 * Authenticator. It then reads every body field with RequestFields and calls finish before
 * touching any store, so a bad body changes nothing. The password and address changes both pass
 * requireCurrentPassword, which uses the passwordGuesses throttle keyed by the account's address.
 * Both changes are then reported by mail, with the origin that originOf works out.
 */
#include "http/profile_routes.h"

#include "core/ip_address.h"
#include "http/accept_language.h"
#include "http/api_error.h"
#include "http/attempt_gate.h"
#include "http/replies.h"
#include "http/request_fields.h"
#include "http/route_handler.h"
#include "http/user_json.h"

namespace obralin::server {

ProfileRoutes::ProfileRoutes(UserStore &users, SessionStore &sessions, const PasswordHasher &hasher,
                             AttemptThrottle &passwordGuesses, AccountMailer &mailer,
                             const Authenticator &authenticator)
    : users_(users)
    , sessions_(sessions)
    , hasher_(hasher)
    , passwordGuesses_(passwordGuesses)
    , mailer_(mailer)
    , authenticator_(authenticator)
{
}

void ProfileRoutes::registerOn(httplib::Server &server)
{
    // routeHandler captures this object by reference, so the object must outlive the server it
    // registers on.
    server.Patch("/users/me", routeHandler(*this, &ProfileRoutes::rename));
    server.Post("/auth/change-password", routeHandler(*this, &ProfileRoutes::changePassword));
    server.Post("/auth/change-email", routeHandler(*this, &ProfileRoutes::changeEmail));
}

void ProfileRoutes::rename(const httplib::Request &request, httplib::Response &response)
{
    // A copy of the record, so the new name can be set on it and returned in the reply without
    // reading the store again.
    UserRecord user = authenticator_.require(request).user;
    RequestFields fields(request.body);
    user.fullName = fields.displayName("full_name");
    fields.finish();

    users_.rename(user.id, user.fullName);
    replyJson(response, 200, toJson(user));
}

void ProfileRoutes::changePassword(const httplib::Request &request, httplib::Response &response)
{
    const AuthenticatedSession caller = authenticator_.require(request);
    RequestFields fields(request.body);
    const std::string currentPassword = fields.text("current_password");
    const std::string newPassword = fields.newPassword("new_password", {caller.user.email, caller.user.fullName});
    fields.finish();

    // The password is checked only after the body has validated, so a malformed request never
    // reaches the throttle or the hasher.
    requireCurrentPassword(request, caller.user, currentPassword);
    users_.setPasswordHash(caller.user.id, hasher_.hash(newPassword));
    // Whoever else knew the old password is signed out; the device that changed it stays.
    sessions_.revokeAllExcept(caller.sessionId, caller.user.id);
    // The origin comes from the caller's own session, which revokeAllExcept has just left in
    // place.
    mailer_.sendPasswordChangeNotice(caller.user, originOf(caller, request), preferredLanguage(request));
    replyJson(response, 200, {{"message", "Password changed."}});
}

void ProfileRoutes::changeEmail(const httplib::Request &request, httplib::Response &response)
{
    const AuthenticatedSession caller = authenticator_.require(request);
    const UserRecord &user = caller.user;
    RequestFields fields(request.body);
    const std::string newEmail = fields.email("new_email");
    const std::string currentPassword = fields.text("current_password");
    fields.finish();

    // The password is checked before the address is compared or looked up, so only a caller who
    // knows the password learns whether an address is already taken.
    requireCurrentPassword(request, user, currentPassword);
    if (newEmail == user.email)
        throw ApiError(400, Text::EmailUnchanged);
    if (users_.findByEmail(newEmail))
        throw ApiError(409, Text::EmailTaken);
    // The address changes only when the link in the message to the new address is followed.
    mailer_.sendEmailChangeConfirmation(user, newEmail);
    mailer_.sendEmailChangeNotice(user, newEmail, originOf(caller, request), preferredLanguage(request));
    // 202 rather than 200: nothing has changed yet, and the reply only says the confirmation mail
    // went out.
    replyJson(response, 202, {{"message", "We have sent a confirmation link to the new address."}});
}

RequestOrigin ProfileRoutes::originOf(const AuthenticatedSession &caller, const httplib::Request &request)
{
    // The session is looked up again rather than taken from caller. If it was revoked after
    // require, find comes back empty.
    if (const auto session = sessions_.find(caller.sessionId))
        return RequestOrigin::of(*session);
    // Signed out in the meantime: the request is all there is to go by.
    return {std::nullopt, std::nullopt, peerAddress(request)};
}

void ProfileRoutes::requireCurrentPassword(const httplib::Request &request, const UserRecord &user,
                                           const std::string &password)
{
    // Admission is checked before the slow verify, so a throttled caller costs no hash.
    admitAttempt(passwordGuesses_, user.email, request, Text::TooManyWrongPasswords);
    if (!hasher_.verify(user.passwordHash, password))
        throw ApiError(400, Text::WrongCurrentPassword);
    // Only a right password clears the record; a wrong one throws above and leaves whatever
    // admitAttempt recorded.
    forgiveAttempt(passwordGuesses_, user.email, request);
}

} // namespace obralin::server
