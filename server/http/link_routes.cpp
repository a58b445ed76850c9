/*
 * Serves the browser pages behind mailed links, each found by the hash of its token. The
 * confirmations consume the token at once, while the reset consumes it only after the new password
 * passes the policy. Every kind of dead link gets the same page, and a reset replaces the password
 * hash, ends every session and mails a notice.
 */
#include "http/link_routes.h"

#include "auth/password_policy.h"
#include "core/ip_address.h"
#include "core/text.h"
#include "crypto/primitives.h"
#include "http/accept_language.h"
#include "http/replies.h"
#include "http/request_fields.h"
#include "http/route_handler.h"

namespace obralin::server {
namespace {

std::string tokenHash(const httplib::Request &request)
{
    // Only the SHA-256 hex of the token reaches the store, so every find and consume goes by hash.
    return sha256Hex(request.get_param_value("token"));
}

void replyDeadLink(httplib::Response &response)
{
    replyPage(response, 400, "This link does not work",
              "<p>The link is not valid, has expired, or has been used already.</p>");
}

void replyResetForm(httplib::Response &response, int status, const httplib::Request &request, std::string_view error)
{
    // The form posts back to the same path with the token percent-encoded into the query, so
    // resetPassword finds it there again. The whole action is then HTML-escaped for the attribute.
    const std::string action = "/auth/reset-password?token=" + percentEncoded(request.get_param_value("token"));
    std::string body = error.empty() ? "" : "<p class=\"error\">" + htmlEscaped(error) + "</p>\n";
    body += "<form method=\"post\" action=\"" + htmlEscaped(action)
        + "\">\n<label for=\"password\">New password (at least 8 characters)</label>\n"
          "<input id=\"password\" name=\"password\" type=\"password\" minlength=\"8\" required "
          "autocomplete=\"new-password\" autofocus>\n<button type=\"submit\">Set the new password</button>\n</form>";
    replyPage(response, status, "Choose a new password", body);
}

// A browser follows the links: it names itself in its User-Agent.
RequestOrigin browserOrigin(const httplib::Request &request)
{
    return {deviceDetail(headerText(request.get_header_value("User-Agent"))), std::nullopt, peerAddress(request)};
}

} // namespace

LinkRoutes::LinkRoutes(LinkTokenStore &tokens, UserStore &users, SessionStore &sessions, const PasswordHasher &hasher,
                       AccountMailer &mailer, const Clock &clock)
    : tokens_(tokens)
    , users_(users)
    , sessions_(sessions)
    , hasher_(hasher)
    , mailer_(mailer)
    , clock_(clock)
{
}

void LinkRoutes::registerOn(httplib::Server &server)
{
    server.Get("/auth/confirm-email", routeHandler(*this, &LinkRoutes::confirmEmail));
    server.Get("/auth/confirm-email-change", routeHandler(*this, &LinkRoutes::confirmEmailChange));
    server.Get("/auth/reset-password", routeHandler(*this, &LinkRoutes::showResetForm));
    server.Post("/auth/reset-password", routeHandler(*this, &LinkRoutes::resetPassword));
}

void LinkRoutes::confirmEmail(const httplib::Request &request, httplib::Response &response)
{
    const auto grant = consume(LinkKind::ConfirmEmail, request);
    if (!grant)
        return replyDeadLink(response);
    // consume has already used the token up, so following the link a second time gives the
    // dead-link page.
    users_.confirmEmail(grant->userId);
    replyPage(response, 200, "E-mail address confirmed", "<p>Thank you. You can sign in to Obralin now.</p>");
}

void LinkRoutes::confirmEmailChange(const httplib::Request &request, httplib::Response &response)
{
    const auto grant = consume(LinkKind::ConfirmEmailChange, request);
    // A grant without a new address cannot change anything, so it is answered like a dead link,
    // and the token is used up either way.
    if (!grant || !grant->newEmail)
        return replyDeadLink(response);
    // changeEmail fails when another account holds the address by now. The link is already spent
    // at this point, so following it again shows the dead-link page.
    if (!users_.changeEmail(grant->userId, *grant->newEmail))
        return replyPage(response, 409, "Address already taken",
                         "<p>Another account has started using this address in the meantime.</p>");
    replyPage(response, 200, "E-mail address changed",
              "<p>Your account's e-mail address is now <strong>" + htmlEscaped(*grant->newEmail) + "</strong>.</p>");
}

void LinkRoutes::showResetForm(const httplib::Request &request, httplib::Response &response)
{
    // find only checks the token without using it up, so the form can be opened any number of
    // times and the link stays valid.
    if (!tokens_.find(LinkKind::ResetPassword, tokenHash(request),
                      std::chrono::floor<std::chrono::seconds>(clock_.now())))
        return replyDeadLink(response);
    replyResetForm(response, 200, request, {});
}

void LinkRoutes::resetPassword(const httplib::Request &request, httplib::Response &response)
{
    // Only a password that is taken uses the link up: a refused one can be followed by another.
    const auto grant = tokens_.find(LinkKind::ResetPassword, tokenHash(request),
                                    std::chrono::floor<std::chrono::seconds>(clock_.now()));
    const auto user = grant ? users_.findById(grant->userId) : std::nullopt;
    if (!user)
        return replyDeadLink(response);
    const std::string password = request.get_param_value("password");
    const Language language = preferredLanguage(request);
    // A refused password gets 422 and the form again, with the reason worded in the browser's
    // language, and the token stays unused.
    if (const auto refusal = refusalOf(password, {user->email, user->fullName}))
        return replyResetForm(response, 422, request, wording(refusal->reason, refusal->hint, language));
    // The token is consumed only now, after the checks. If another request used it in between,
    // this one gets the dead-link page.
    if (!consume(LinkKind::ResetPassword, request))
        return replyDeadLink(response);

    users_.setPasswordHash(user->id, hasher_.hash(password));
    // A reset is for a password that is lost, or known to someone else: every session ends.
    sessions_.revokeAll(user->id);
    // The notice is worded in the browser's Accept-Language, and the origin comes from its
    // User-Agent and peer address.
    mailer_.sendPasswordResetNotice(*user, browserOrigin(request), language);
    replyPage(response, 200, "Password changed", "<p>You can sign in to Obralin with your new password now.</p>");
}

std::optional<LinkGrant> LinkRoutes::consume(LinkKind kind, const httplib::Request &request)
{
    return tokens_.consume(kind, tokenHash(request), std::chrono::floor<std::chrono::seconds>(clock_.now()));
}

} // namespace obralin::server
