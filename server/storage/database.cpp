#include "storage/database.h"

#include <array>

namespace obralin::server {
namespace {

// Times are whole seconds since the Unix epoch. The e-mail addresses are stored lower-cased.
// The first version of the schema; the steps below bring it up to date.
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

// upgrades[n - 1] brings a database of user_version n up to n + 1.
constexpr std::array<const char *, 2> upgrades = {
    // The time step of the last one-time code used; recovery codes are Argon2id hashes from here
    // on, so the SHA-256 ones of before no longer match anything.
    "ALTER TABLE users ADD COLUMN totp_last_step INTEGER; DELETE FROM recovery_codes; PRAGMA user_version = 2;",
    // The devices each account has signed in from; those of the sessions there are count as known.
    R"sql(
CREATE TABLE known_devices (
    user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    device_id  TEXT NOT NULL,
    first_seen INTEGER NOT NULL,
    PRIMARY KEY (user_id, device_id)
);
INSERT INTO known_devices (user_id, device_id, first_seen)
    SELECT user_id, device_id, MIN(created_at) FROM sessions WHERE device_id IS NOT NULL GROUP BY user_id, device_id;
PRAGMA user_version = 3;
)sql",
};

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
        const auto version = [&] {
            auto row = connection.query("PRAGMA user_version");
            return row.step() ? row.integer(0) : 0;
        };
        if (version() == 0)
            connection.execute(schema);
        for (auto current = version(); current >= 1 && current <= static_cast<std::int64_t>(upgrades.size());
             current = version())
            connection.execute(upgrades[static_cast<std::size_t>(current - 1)]);
    });
}

} // namespace obralin::server
