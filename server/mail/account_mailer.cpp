/*
 * Builds the account's mail and hands each message to the Outbox. There are three messages that
 * carry a fresh one-time link, written in English only, and four notices worded in the recipient's
 * language. A link message first goes through issueLink, which draws a random token, passes the
 * store its sha256Hex digest with the grant and an expiry, and returns the URL carrying the plain
 * token. A notice goes through sendNotice, which puts together the intro, the time, device,
 * platform and address lines, and the advice.
 */
#include "mail/account_mailer.h"

#include "core/timestamps.h"
#include "crypto/base64_url.h"
#include "crypto/primitives.h"
#include "http/wording.h"

namespace obralin::server {
namespace {

// The number of random bytes drawn for each link token before it is base64url-encoded.
constexpr std::size_t tokenBytes = 32;

// States the link's lifetime in whole hours, truncated. A 24-hour lifetime gives "for 24 hours.",
// and exactly one hour gives the singular "for 1 hour.".
std::string validity(LinkKind kind)
{
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(lifetimeOf(kind)).count();
    return "The link works once, for " + std::to_string(hours) + (hours == 1 ? " hour.\n" : " hours.\n");
}

} // namespace

// What a notice is, and the texts that say so.
struct AccountMailer::Notice
{
    // Becomes the message kind in the Outbox. The senders below pass string literals, so the view
    // stays valid.
    std::string_view kind;
    // Keys into the wording table for the subject line, the opening text and the closing advice,
    // looked up in the recipient's language when the notice is sent.
    Text subject;
    Text intro;
    Text advice;
};

// Keeps references to the token store, the outbox and the clock, so all three must outlive the
// mailer. publicBaseUrl is put in front of every link path.
AccountMailer::AccountMailer(LinkTokenStore &tokens, Outbox &outbox, const Clock &clock, std::string publicBaseUrl)
    : tokens_(tokens)
    , outbox_(outbox)
    , clock_(clock)
    , publicBaseUrl_(std::move(publicBaseUrl))
{
}

void AccountMailer::sendAddressConfirmation(const UserRecord &user)
{
    // The grant carries no address; among these senders, only the e-mail change link puts one in
    // its grant.
    const std::string link = issueLink(LinkKind::ConfirmEmail, {user.id, std::nullopt});
    outbox_.send({nameOf(LinkKind::ConfirmEmail), user.email, "Confirm your e-mail address",
                  "Welcome to Obralin!\n\nOpen this link to confirm your e-mail address:\n" + link + "\n\n"
                      + validity(LinkKind::ConfirmEmail),
                  link});
}

void AccountMailer::sendPasswordReset(const UserRecord &user)
{
    const std::string link = issueLink(LinkKind::ResetPassword, {user.id, std::nullopt});
    outbox_.send({nameOf(LinkKind::ResetPassword), user.email, "Reset your password",
                  "Somebody asked to reset the password of your Obralin account.\n\n"
                  "Open this link to choose a new password:\n"
                      + link + "\n\n" + validity(LinkKind::ResetPassword)
                      + "If it was not you, ignore this message: your password stays as it is.\n",
                  link});
}

void AccountMailer::sendEmailChangeConfirmation(const UserRecord &user, const std::string &newEmail)
{
    // The grant records newEmail together with the user id, and the message goes to newEmail
    // rather than to the account's current address.
    const std::string link = issueLink(LinkKind::ConfirmEmailChange, {user.id, newEmail});
    outbox_.send({nameOf(LinkKind::ConfirmEmailChange), newEmail, "Confirm your new e-mail address",
                  "Open this link to make this address the e-mail address of your Obralin account:\n" + link + "\n\n"
                      + validity(LinkKind::ConfirmEmailChange),
                  link});
}

void AccountMailer::sendNewDeviceAlert(const UserRecord &user, const RequestOrigin &origin, Language language)
{
    sendNotice({"new-device-alert", Text::NewDeviceSubject, Text::NewDeviceIntro, Text::NewDeviceAdvice}, user, origin,
               language);
}

void AccountMailer::sendPasswordChangeNotice(const UserRecord &user, const RequestOrigin &origin, Language language)
{
    sendNotice({"password-change-notice", Text::PasswordChangedSubject, Text::PasswordChangedIntro,
                Text::PasswordChangedAdvice},
               user, origin, language);
}

void AccountMailer::sendPasswordResetNotice(const UserRecord &user, const RequestOrigin &origin, Language language)
{
    sendNotice(
        {"password-reset-notice", Text::PasswordResetSubject, Text::PasswordResetIntro, Text::PasswordResetAdvice},
        user, origin, language);
}

void AccountMailer::sendEmailChangeNotice(const UserRecord &user, const std::string &newEmail,
                                          const RequestOrigin &origin, Language language)
{
    // newEmail fills the "{}" in EmailChangeIntro, while the notice itself goes to user.email.
    sendNotice({"email-change-notice", Text::EmailChangeSubject, Text::EmailChangeIntro, Text::EmailChangeAdvice}, user,
               origin, language, {newEmail});
}

std::string AccountMailer::issueLink(LinkKind kind, const LinkGrant &grant)
{
    // A new random token is drawn on every call. The store receives only its digest, and the plain
    // token goes only into the returned URL.
    const std::string token = base64UrlEncode(randomBytes(tokenBytes));
    // Floored to whole seconds, so the stored expiry of now plus the link's lifetime has no
    // sub-second part.
    const auto now = std::chrono::floor<std::chrono::seconds>(clock_.now());
    tokens_.replace(kind, sha256Hex(token), grant, now + lifetimeOf(kind));
    // The path is /auth/ followed by the kind's name, with the plain token as the query parameter.
    return publicBaseUrl_ + "/auth/" + std::string(nameOf(kind)) + "?token=" + token;
}

void AccountMailer::sendNotice(const Notice &notice, const UserRecord &user, const RequestOrigin &origin,
                               Language language, std::initializer_list<std::string_view> introArguments)
{
    // Owned copy of the word printed for any detail the origin does not have, in the notice's
    // language.
    const std::string unknown(wording(Text::NoticeUnknown, language));
    // Formats one detail line: the label with the value, or with the unknown word when the
    // optional is empty, followed by a newline.
    const auto line = [&](Text label, const std::optional<std::string> &value) {
        return wording(label, language, {value.value_or(unknown)}) + "\n";
    };
    // Layout: the intro, a blank line, the time, device, platform and address lines, a blank line,
    // then the advice. The time is the clock's current time, not the time the session was made.
    const std::string body = wording(notice.intro, language, introArguments) + "\n\n"
        + line(Text::NoticeTime, toReadableUtc(clock_.now())) + line(Text::NoticeDevice, origin.device)
        + line(Text::NoticePlatform, origin.platform) + line(Text::NoticeAddress, origin.address) + "\n"
        + std::string(wording(notice.advice, language)) + "\n";
    // The link field is left empty, so the Outbox's console line shows no link for a notice.
    outbox_.send({notice.kind, user.email, std::string(wording(notice.subject, language)), body, {}});
}

} // namespace obralin::server
