#pragma once

#include "storage/database.h"
#include "storage/link_kind.h"

#include <optional>
#include <string>

namespace obralin::server {

struct LinkGrant
{
    std::int64_t userId = 0;
    std::optional<std::string> newEmail;
};

// One-time link tokens. Only their SHA-256 is stored: the token itself exists in the mail alone.
class LinkTokenStore
{
public:
    explicit LinkTokenStore(Database &database);

    // Stores the token and drops the user's earlier tokens of the same kind: only the newest link works.
    void replace(LinkKind kind, const std::string &tokenHash, const LinkGrant &grant,
                 std::chrono::sys_seconds expiresAt);
    std::optional<LinkGrant> find(LinkKind kind, const std::string &tokenHash, std::chrono::sys_seconds now);
    // Like find(), and the token can never be used again.
    std::optional<LinkGrant> consume(LinkKind kind, const std::string &tokenHash, std::chrono::sys_seconds now);

private:
    Database &database_;
};

} // namespace obralin::server
