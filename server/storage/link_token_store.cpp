/*
 * Keeps link tokens by hash and kind, each inside a Database transaction. Lookups in find and
 * consume both go through selectGrant, so both treat expiry and kind the same way.
 */
#include "storage/link_token_store.h"

#include "core/timestamps.h"

namespace obralin::server {
namespace {

// A token of another kind, or one whose expires_at is at or before now, reads as absent. A token
// is dead at exactly its expiry second.
std::optional<LinkGrant> selectGrant(SqliteConnection &connection, LinkKind kind, const std::string &tokenHash,
                                     std::chrono::sys_seconds now)
{
    auto row = connection.query(
        "SELECT user_id, new_email FROM link_tokens WHERE token_hash = ?1 AND kind = ?2 AND expires_at > ?3", tokenHash,
        nameOf(kind), toUnixSeconds(now));
    if (!row.step())
        return std::nullopt;
    return LinkGrant{row.integer(0), row.optionalText(1)};
}

} // namespace

LinkTokenStore::LinkTokenStore(Database &database)
    : database_(database)
{
}

void LinkTokenStore::replace(LinkKind kind, const std::string &tokenHash, const LinkGrant &grant,
                             std::chrono::sys_seconds expiresAt)
{
    database_.transact([&](SqliteConnection &connection) {
        // Deleting by user and kind before the insert leaves at most one token of each kind per
        // user.
        connection.run("DELETE FROM link_tokens WHERE user_id = ?1 AND kind = ?2", grant.userId, nameOf(kind));
        connection.run("INSERT INTO link_tokens (token_hash, kind, user_id, new_email, expires_at) "
                       "VALUES (?1, ?2, ?3, ?4, ?5)",
                       tokenHash, nameOf(kind), grant.userId, grant.newEmail, toUnixSeconds(expiresAt));
    });
}

std::optional<LinkGrant> LinkTokenStore::find(LinkKind kind, const std::string &tokenHash, std::chrono::sys_seconds now)
{
    // This is a single read, run in a transaction so that it takes the database lock.
    return database_.transact(
        [&](SqliteConnection &connection) { return selectGrant(connection, kind, tokenHash, now); });
}

std::optional<LinkGrant> LinkTokenStore::consume(LinkKind kind, const std::string &tokenHash,
                                                 std::chrono::sys_seconds now)
{
    return database_.transact([&](SqliteConnection &connection) {
        auto grant = selectGrant(connection, kind, tokenHash, now);
        // The delete runs even when selectGrant found nothing, so an expired token, or one of
        // another kind with this hash, is removed as well.
        connection.run("DELETE FROM link_tokens WHERE token_hash = ?1", tokenHash);
        return grant;
    });
}

} // namespace obralin::server
