/*
 * Declares the handlers for the confirmation and password-reset links. The class holds references
 * to the stores, hasher, mailer and clock it is given, so those must outlive it.
 */
#pragma once

#include "core/clock.h"
#include "crypto/password_hasher.h"
#include "mail/account_mailer.h"
#include "storage/link_token_store.h"
#include "storage/session_store.h"
#include "storage/user_store.h"

#include <httplib.h>

namespace obralin::server {

// The pages behind the links in the outbox: they are opened in a browser, so they answer in HTML.
class LinkRoutes
{
public:
    LinkRoutes(LinkTokenStore &tokens, UserStore &users, SessionStore &sessions, const PasswordHasher &hasher,
               AccountMailer &mailer, const Clock &clock);

    void registerOn(httplib::Server &server);

private:
    void confirmEmail(const httplib::Request &request, httplib::Response &response);
    void confirmEmailChange(const httplib::Request &request, httplib::Response &response);
    void showResetForm(const httplib::Request &request, httplib::Response &response);
    void resetPassword(const httplib::Request &request, httplib::Response &response);

    // Uses up the request's token of the given kind, judged at the current whole second. Every
    // handler answers an empty result as a dead link.
    std::optional<LinkGrant> consume(LinkKind kind, const httplib::Request &request);

    LinkTokenStore &tokens_;
    UserStore &users_;
    SessionStore &sessions_;
    const PasswordHasher &hasher_;
    AccountMailer &mailer_;
    const Clock &clock_;
};

} // namespace obralin::server
