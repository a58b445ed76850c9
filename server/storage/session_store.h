#pragma once

#include "storage/database.h"
#include "storage/session_record.h"

#include <optional>
#include <string>
#include <vector>

namespace obralin::server {

class SessionStore
{
public:
    explicit SessionStore(Database &database);

    void add(const SessionRecord &session);
    // Marks the session as seen at `now`; false when it was revoked, has expired or is not the user's.
    bool touch(const std::string &sessionId, std::int64_t userId, std::chrono::sys_seconds now);
    std::optional<SessionRecord> find(const std::string &sessionId);
    // The user's sessions that have not expired at `now`, most recently seen first.
    std::vector<SessionRecord> listActive(std::int64_t userId, std::chrono::sys_seconds now);
    // False when the user has no such session.
    bool revoke(const std::string &sessionId, std::int64_t userId);
    int revokeAllExcept(const std::string &keptSessionId, std::int64_t userId);
    void revokeAll(std::int64_t userId);
    void purgeExpired(std::chrono::sys_seconds now);

private:
    Database &database_;
};

} // namespace obralin::server
