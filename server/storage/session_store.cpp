/*
 * Stores sign-in sessions, one transaction per call. Reads share the column list in selectSession
 * and decode rows in readSession. Expiry is compared in Unix seconds: a session is live while
 * expires_at is greater than now, and purgeExpired removes the rest.
 */
#include "storage/session_store.h"

#include "core/timestamps.h"

namespace obralin::server {
namespace {

// The list ends in WHERE, and callers append their condition. The column order must match the
// indexes in readSession.
constexpr std::string_view selectSession =
    "SELECT id, user_id, device, platform, os_version, app_version, device_id, ip_address, created_at, last_seen, "
    "expires_at FROM sessions WHERE ";

// Columns 2 to 6 fill the DeviceDescription in declaration order: model, platform, osVersion,
// appVersion, deviceId.
SessionRecord readSession(const SqliteStatement &row)
{
    return {row.text(0),
            row.integer(1),
            {row.optionalText(2), row.optionalText(3), row.optionalText(4), row.optionalText(5), row.optionalText(6)},
            row.text(7),
            fromUnixSeconds(row.integer(8)),
            fromUnixSeconds(row.integer(9)),
            fromUnixSeconds(row.integer(10))};
}

} // namespace

SessionStore::SessionStore(Database &database)
    : database_(database)
{
}

void SessionStore::add(const SessionRecord &session)
{
    database_.transact([&](SqliteConnection &connection) {
        // The placeholder order matches the column list, and the times are stored as Unix seconds.
        connection.run("INSERT INTO sessions (id, user_id, device, platform, os_version, app_version, device_id, "
                       "ip_address, created_at, last_seen, expires_at) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
                       session.id, session.userId, session.device.model, session.device.platform,
                       session.device.osVersion, session.device.appVersion, session.device.deviceId, session.ipAddress,
                       toUnixSeconds(session.createdAt), toUnixSeconds(session.lastSeen),
                       toUnixSeconds(session.expiresAt));
    });
}

bool SessionStore::touch(const std::string &sessionId, std::int64_t userId, std::chrono::sys_seconds now)
{
    return database_.transact([&](SqliteConnection &connection) {
        // ?3 both sets last_seen and is the expiry check, so an expired session is left unchanged
        // and yields false.
        return connection.run("UPDATE sessions SET last_seen = ?3 WHERE id = ?1 AND user_id = ?2 AND expires_at > ?3",
                              sessionId, userId, toUnixSeconds(now))
            == 1;
    });
}

std::optional<SessionRecord> SessionStore::find(const std::string &sessionId)
{
    return database_.transact([&](SqliteConnection &connection) -> std::optional<SessionRecord> {
        // Unlike touch and listActive, find does not filter on expiry or user.
        auto row = connection.query(std::string(selectSession).append("id = ?1"), sessionId);
        if (!row.step())
            return std::nullopt;
        return readSession(row);
    });
}

std::vector<SessionRecord> SessionStore::listActive(std::int64_t userId, std::chrono::sys_seconds now)
{
    return database_.transact([&](SqliteConnection &connection) {
        const std::string sql =
            std::string(selectSession)
                .append("user_id = ?1 AND expires_at > ?2 ORDER BY last_seen DESC, created_at DESC");
        auto row = connection.query(sql, userId, toUnixSeconds(now));
        std::vector<SessionRecord> sessions;
        while (row.step())
            sessions.push_back(readSession(row));
        return sessions;
    });
}

bool SessionStore::revoke(const std::string &sessionId, std::int64_t userId)
{
    return database_.transact([&](SqliteConnection &connection) {
        // Because id is the primary key, at most one row matches.
        return connection.run("DELETE FROM sessions WHERE id = ?1 AND user_id = ?2", sessionId, userId) == 1;
    });
}

int SessionStore::revokeAllExcept(const std::string &keptSessionId, std::int64_t userId)
{
    return database_.transact([&](SqliteConnection &connection) {
        // Returns the number of sessions deleted; 0 when only the kept one, or none, existed.
        return connection.run("DELETE FROM sessions WHERE user_id = ?1 AND id <> ?2", userId, keptSessionId);
    });
}

void SessionStore::revokeAll(std::int64_t userId)
{
    database_.transact(
        [&](SqliteConnection &connection) { connection.run("DELETE FROM sessions WHERE user_id = ?1", userId); });
}

void SessionStore::purgeExpired(std::chrono::sys_seconds now)
{
    database_.transact([&](SqliteConnection &connection) {
        // The <= here is the exact complement of > now elsewhere: a session expiring at now counts
        // as expired everywhere.
        connection.run("DELETE FROM sessions WHERE expires_at <= ?1", toUnixSeconds(now));
    });
}

} // namespace obralin::server
