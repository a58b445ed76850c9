#include "mail/account_mailer.h"

#include "crypto/base64_url.h"
#include "crypto/primitives.h"

namespace obralin::server {
namespace {

constexpr std::size_t tokenBytes = 32;

std::string validity(LinkKind kind)
{
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(lifetimeOf(kind)).count();
    return "The link works once, for " + std::to_string(hours) + (hours == 1 ? " hour.\n" : " hours.\n");
}

} // namespace

AccountMailer::AccountMailer(LinkTokenStore &tokens, Outbox &outbox, const Clock &clock, std::string publicBaseUrl)
    : tokens_(tokens)
    , outbox_(outbox)
    , clock_(clock)
    , publicBaseUrl_(std::move(publicBaseUrl))
{
}

void AccountMailer::sendAddressConfirmation(const UserRecord &user)
{
    const std::string link = issueLink(LinkKind::ConfirmEmail, {user.id, std::nullopt});
    outbox_.send({LinkKind::ConfirmEmail, user.email, "Confirm your e-mail address",
                  "Welcome to Obralin!\n\nOpen this link to confirm your e-mail address:\n" + link + "\n\n"
                      + validity(LinkKind::ConfirmEmail),
                  link});
}

void AccountMailer::sendPasswordReset(const UserRecord &user)
{
    const std::string link = issueLink(LinkKind::ResetPassword, {user.id, std::nullopt});
    outbox_.send({LinkKind::ResetPassword, user.email, "Reset your password",
                  "Somebody asked to reset the password of your Obralin account.\n\n"
                  "Open this link to choose a new password:\n"
                      + link + "\n\n" + validity(LinkKind::ResetPassword)
                      + "If it was not you, ignore this message: your password stays as it is.\n",
                  link});
}

void AccountMailer::sendEmailChangeConfirmation(const UserRecord &user, const std::string &newEmail)
{
    const std::string link = issueLink(LinkKind::ConfirmEmailChange, {user.id, newEmail});
    outbox_.send({LinkKind::ConfirmEmailChange, newEmail, "Confirm your new e-mail address",
                  "Open this link to make this address the e-mail address of your Obralin account:\n" + link
                      + "\n\n" + validity(LinkKind::ConfirmEmailChange),
                  link});
}

std::string AccountMailer::issueLink(LinkKind kind, const LinkGrant &grant)
{
    const std::string token = base64UrlEncode(randomBytes(tokenBytes));
    const auto now = std::chrono::floor<std::chrono::seconds>(clock_.now());
    tokens_.replace(kind, sha256Hex(token), grant, now + lifetimeOf(kind));
    return publicBaseUrl_ + "/auth/" + std::string(nameOf(kind)) + "?token=" + token;
}

} // namespace obralin::server
