#include "http/link_routes.h"

#include "core/text.h"
#include "crypto/primitives.h"
#include "http/replies.h"
#include "http/route_handler.h"

namespace obralin::server {
namespace {

constexpr std::size_t minimumPasswordLength = 8;

std::string tokenHash(const httplib::Request &request)
{
    return sha256Hex(request.get_param_value("token"));
}

void replyDeadLink(httplib::Response &response)
{
    replyPage(response, 400, "This link does not work",
              "<p>The link is not valid, has expired, or has been used already.</p>");
}

void replyResetForm(httplib::Response &response, int status, const httplib::Request &request,
                    std::string_view error)
{
    const std::string action = "/auth/reset-password?token=" + percentEncoded(request.get_param_value("token"));
    std::string body = error.empty() ? "" : "<p class=\"error\">" + htmlEscaped(error) + "</p>\n";
    body += "<form method=\"post\" action=\"" + htmlEscaped(action)
        + "\">\n<label for=\"password\">New password (at least 8 characters)</label>\n"
          "<input id=\"password\" name=\"password\" type=\"password\" minlength=\"8\" required "
          "autocomplete=\"new-password\" autofocus>\n<button type=\"submit\">Set the new password</button>\n</form>";
    replyPage(response, status, "Choose a new password", body);
}

} // namespace

LinkRoutes::LinkRoutes(LinkTokenStore &tokens, UserStore &users, SessionStore &sessions,
                       const PasswordHasher &hasher, const Clock &clock)
    : tokens_(tokens)
    , users_(users)
    , sessions_(sessions)
    , hasher_(hasher)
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
    users_.confirmEmail(grant->userId);
    replyPage(response, 200, "E-mail address confirmed", "<p>Thank you. You can sign in to Obralin now.</p>");
}

void LinkRoutes::confirmEmailChange(const httplib::Request &request, httplib::Response &response)
{
    const auto grant = consume(LinkKind::ConfirmEmailChange, request);
    if (!grant || !grant->newEmail)
        return replyDeadLink(response);
    if (!users_.changeEmail(grant->userId, *grant->newEmail))
        return replyPage(response, 409, "Address already taken",
                         "<p>Another account has started using this address in the meantime.</p>");
    replyPage(response, 200, "E-mail address changed",
              "<p>Your account's e-mail address is now <strong>" + htmlEscaped(*grant->newEmail) + "</strong>.</p>");
}

void LinkRoutes::showResetForm(const httplib::Request &request, httplib::Response &response)
{
    if (!tokens_.find(LinkKind::ResetPassword, tokenHash(request), std::chrono::floor<std::chrono::seconds>(clock_.now())))
        return replyDeadLink(response);
    replyResetForm(response, 200, request, {});
}

void LinkRoutes::resetPassword(const httplib::Request &request, httplib::Response &response)
{
    const std::string password = request.get_param_value("password");
    if (utf16Length(password) < minimumPasswordLength) {
        if (!tokens_.find(LinkKind::ResetPassword, tokenHash(request),
                          std::chrono::floor<std::chrono::seconds>(clock_.now())))
            return replyDeadLink(response);
        return replyResetForm(response, 422, request, "The password must be at least 8 characters long.");
    }
    const auto grant = consume(LinkKind::ResetPassword, request);
    if (!grant)
        return replyDeadLink(response);
    users_.setPasswordHash(grant->userId, hasher_.hash(password));
    // A reset is for a password that is lost, or known to someone else: every session ends.
    sessions_.revokeAll(grant->userId);
    replyPage(response, 200, "Password changed", "<p>You can sign in to Obralin with your new password now.</p>");
}

std::optional<LinkGrant> LinkRoutes::consume(LinkKind kind, const httplib::Request &request)
{
    return tokens_.consume(kind, tokenHash(request), std::chrono::floor<std::chrono::seconds>(clock_.now()));
}

} // namespace obralin::server
