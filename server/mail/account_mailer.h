#pragma once

#include "core/clock.h"
#include "http/accept_language.h"
#include "mail/outbox.h"
#include "mail/request_origin.h"
#include "storage/link_token_store.h"
#include "storage/user_record.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace obralin::server {

// Writes the account messages: the ones that carry a fresh one-time link to this service, and the
// notices that tell an account's address what has just happened to the account.
class AccountMailer
{
public:
    AccountMailer(LinkTokenStore &tokens, Outbox &outbox, const Clock &clock, std::string publicBaseUrl);

    void sendAddressConfirmation(const UserRecord &user);
    void sendPasswordReset(const UserRecord &user);
    void sendEmailChangeConfirmation(const UserRecord &user, const std::string &newEmail);

    // Each notice says what happened, when, from which device and address, and what to do if it
    // was not the account's owner, in `language`.
    void sendNewDeviceAlert(const UserRecord &user, const RequestOrigin &origin, Language language);
    void sendPasswordChangeNotice(const UserRecord &user, const RequestOrigin &origin, Language language);
    void sendPasswordResetNotice(const UserRecord &user, const RequestOrigin &origin, Language language);
    // Goes to the address the account has until the new one is confirmed.
    void sendEmailChangeNotice(const UserRecord &user, const std::string &newEmail, const RequestOrigin &origin,
                               Language language);

private:
    struct Notice;

    std::string issueLink(LinkKind kind, const LinkGrant &grant);
    void sendNotice(const Notice &notice, const UserRecord &user, const RequestOrigin &origin, Language language,
                    std::initializer_list<std::string_view> introArguments = {});

    LinkTokenStore &tokens_;
    Outbox &outbox_;
    const Clock &clock_;
    std::string publicBaseUrl_;
};

} // namespace obralin::server
