#include "storage/database.h"

namespace obralin::server {
namespace {

// Times are whole seconds since the Unix epoch. The e-mail addresses are stored lower-cased.
constexpr const char *schema = R"sql(
CREATE TABLE users (
    id                  INTEGER PRIMARY KEY AUTOINCREMENT,
    email               TEXT NOT NULL UNIQUE,
    full_name           TEXT NOT NULL,
    password_hash       TEXT NOT NULL,
    email_confirmed     INTEGER NOT NULL DEFAULT 0,
    totp_secret         TEXT,
    totp_pending_secret TEXT,
    created_at          INTEGER NOT NULL
);
CREATE TABLE sessions (
    id          TEXT PRIMARY KEY,
    user_id     INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    device      TEXT,
    platform    TEXT,
    os_version  TEXT,
    app_version TEXT,
    device_id   TEXT,
    ip_address  TEXT NOT NULL,
    created_at  INTEGER NOT NULL,
    last_seen   INTEGER NOT NULL,
    expires_at  INTEGER NOT NULL
);
CREATE INDEX sessions_by_user ON sessions(user_id);
CREATE TABLE link_tokens (
    token_hash TEXT PRIMARY KEY,
    kind       TEXT NOT NULL,
    user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    new_email  TEXT,
    expires_at INTEGER NOT NULL
);
CREATE INDEX link_tokens_by_user ON link_tokens(user_id, kind);
CREATE TABLE recovery_codes (
    user_id   INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    code_hash TEXT NOT NULL,
    PRIMARY KEY (user_id, code_hash)
);
PRAGMA user_version = 1;
)sql";

} // namespace

Database::Database(const std::filesystem::path &file)
    : connection_(file)
{
    connection_.execute("PRAGMA foreign_keys = ON");
    connection_.execute("PRAGMA journal_mode = WAL");
    migrate();
}

void Database::migrate()
{
    transact([](SqliteConnection &connection) {
        const bool isNew = [&] {
            auto version = connection.query("PRAGMA user_version");
            return version.step() && version.integer(0) == 0;
        }();
        if (isNew)
            connection.execute(schema);
    });
}

} // namespace obralin::server
