#pragma once

#include "core/clock.h"
#include "mail/outbox.h"
#include "storage/link_token_store.h"
#include "storage/user_record.h"

#include <string>

namespace obralin::server {

// Writes the account messages: each carries a fresh one-time link to this service.
class AccountMailer {
public:
    AccountMailer(LinkTokenStore &tokens, Outbox &outbox, const Clock &clock, std::string publicBaseUrl);

    void sendAddressConfirmation(const UserRecord &user);
    void sendPasswordReset(const UserRecord &user);
    void sendEmailChangeConfirmation(const UserRecord &user, const std::string &newEmail);

private:
    std::string issueLink(LinkKind kind, const LinkGrant &grant);

    LinkTokenStore &tokens_;
    Outbox &outbox_;
    const Clock &clock_;
    std::string publicBaseUrl_;
};

} // namespace obralin::server
