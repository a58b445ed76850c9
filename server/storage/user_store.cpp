/*
 * Keeps accounts and their recovery codes in the SQLite tables users and recovery_codes. Each
 * public method hands its statements to database_.transact as a callback and returns what that
 * callback returns, so a change that needs several statements, such as enabling two-factor
 * authentication, goes through one transact call. Lookups share one SELECT prefix whose column
 * order readUser depends on. Uniqueness conflicts on create and changeEmail become nullopt or
 * false, and other SQLite errors propagate.
 */
#include "storage/user_store.h"

#include "core/timestamps.h"
#include "storage/sqlite_error.h"

namespace obralin::server {
namespace {

// Ends in "WHERE " so that findOne can append its condition; the subquery counts the account's
// recovery codes as column 8. The column order must match the indices in readUser.
constexpr std::string_view selectUser =
    "SELECT id, email, full_name, password_hash, email_confirmed, totp_secret, totp_pending_secret, created_at, "
    "(SELECT COUNT(*) FROM recovery_codes WHERE user_id = users.id) "
    "FROM users WHERE ";

UserRecord readUser(const SqliteStatement &row)
{
    // Follows UserRecord's field order; any nonzero email_confirmed reads as true, and the count
    // of codes becomes recoveryCodesLeft.
    return {row.integer(0),
            row.text(1),
            row.text(2),
            row.text(3),
            row.integer(4) != 0,
            row.optionalText(5),
            row.optionalText(6),
            fromUnixSeconds(row.integer(7)),
            static_cast<int>(row.integer(8))};
}

void storeRecoveryCodes(SqliteConnection &connection, std::int64_t id, const std::vector<std::string> &hashes)
{
    // Deleting first leaves exactly the given hashes stored; an empty vector leaves the account
    // with no codes.
    connection.run("DELETE FROM recovery_codes WHERE user_id = ?1", id);
    for (const std::string &hash : hashes)
        connection.run("INSERT INTO recovery_codes (user_id, code_hash) VALUES (?1, ?2)", id, hash);
}

} // namespace

UserStore::UserStore(Database &database)
    : database_(database)
{
}

std::optional<UserRecord> UserStore::create(const std::string &email, const std::string &fullName,
                                            const std::string &passwordHash, std::chrono::sys_seconds createdAt)
{
    try {
        const std::int64_t id = database_.transact([&](SqliteConnection &connection) {
            connection.run("INSERT INTO users (email, full_name, password_hash, created_at) VALUES (?1, ?2, ?3, ?4)",
                           email, fullName, passwordHash, toUnixSeconds(createdAt));
            // Read on the same connection right after the insert, inside the same callback, so it
            // is the new row's id.
            return connection.lastInsertRowId();
        });
        // Built from the arguments rather than read back: a new account is unconfirmed, has no
        // two-factor secrets and no recovery codes.
        return UserRecord{id, email, fullName, passwordHash, false, std::nullopt, std::nullopt, createdAt};
    } catch (const SqliteError &error) {
        // Only a uniqueness conflict means the address is taken; every other error is rethrown
        // unchanged.
        if (error.isUniqueViolation())
            return std::nullopt;
        throw;
    }
}

std::optional<UserRecord> UserStore::findById(std::int64_t id)
{
    return findOne("id = ?1", id);
}

std::optional<UserRecord> UserStore::findByEmail(const std::string &email)
{
    return findOne("email = ?1", email);
}

std::optional<UserRecord> UserStore::findOne(std::string_view condition, const auto &value)
{
    return database_.transact([&](SqliteConnection &connection) -> std::optional<UserRecord> {
        // Only the condition is appended to the SQL text, and callers pass constant strings; the
        // value itself is bound as ?1. Only the first row is read.
        auto row = connection.query(std::string(selectUser).append(condition), value);
        if (!row.step())
            return std::nullopt;
        return readUser(row);
    });
}

void UserStore::confirmEmail(std::int64_t id)
{
    database_.transact([&](SqliteConnection &connection) {
        // An unknown id changes no row, and the count that run() returns is ignored, so nothing
        // reports it.
        connection.run("UPDATE users SET email_confirmed = 1 WHERE id = ?1", id);
    });
}

void UserStore::rename(std::int64_t id, const std::string &fullName)
{
    database_.transact([&](SqliteConnection &connection) {
        connection.run("UPDATE users SET full_name = ?2 WHERE id = ?1", id, fullName);
    });
}

void UserStore::setPasswordHash(std::int64_t id, const std::string &passwordHash)
{
    database_.transact([&](SqliteConnection &connection) {
        connection.run("UPDATE users SET password_hash = ?2 WHERE id = ?1", id, passwordHash);
    });
}

bool UserStore::changeEmail(std::int64_t id, const std::string &email)
{
    try {
        database_.transact([&](SqliteConnection &connection) {
            // Following a link from the new mailbox proves that address, too.
            connection.run("UPDATE users SET email = ?2, email_confirmed = 1 WHERE id = ?1", id, email);
        });
        return true;
    } catch (const SqliteError &error) {
        // The new address collided with a unique value; other failures are rethrown.
        if (error.isUniqueViolation())
            return false;
        throw;
    }
}

void UserStore::setPendingTotpSecret(std::int64_t id, const std::string &sealedSecret)
{
    database_.transact([&](SqliteConnection &connection) {
        connection.run("UPDATE users SET totp_pending_secret = ?2 WHERE id = ?1", id, sealedSecret);
    });
}

void UserStore::enableTwoFactor(std::int64_t id, const std::vector<std::string> &recoveryCodeHashes)
{
    database_.transact([&](SqliteConnection &connection) {
        // Copies the pending secret over the active one; if no secret is pending, totp_secret
        // becomes NULL and two-factor authentication stays off, while the recovery codes below are
        // stored anyway.
        connection.run("UPDATE users SET totp_secret = totp_pending_secret, totp_pending_secret = NULL WHERE id = ?1",
                       id);
        storeRecoveryCodes(connection, id, recoveryCodeHashes);
    });
}

void UserStore::replaceRecoveryCodes(std::int64_t id, const std::vector<std::string> &recoveryCodeHashes)
{
    database_.transact([&](SqliteConnection &connection) { storeRecoveryCodes(connection, id, recoveryCodeHashes); });
}

void UserStore::disableTwoFactor(std::int64_t id)
{
    database_.transact([&](SqliteConnection &connection) {
        connection.run(
            "UPDATE users SET totp_secret = NULL, totp_pending_secret = NULL, totp_last_step = NULL WHERE id = ?1", id);
        connection.run("DELETE FROM recovery_codes WHERE user_id = ?1", id);
    });
}

std::vector<std::string> UserStore::recoveryCodeHashes(std::int64_t id)
{
    return database_.transact([&](SqliteConnection &connection) {
        // Without ORDER BY, the rows come back in no guaranteed order.
        auto row = connection.query("SELECT code_hash FROM recovery_codes WHERE user_id = ?1", id);
        std::vector<std::string> hashes;
        while (row.step())
            hashes.push_back(row.text(0));
        return hashes;
    });
}

bool UserStore::claimTotpStep(std::int64_t id, std::int64_t step)
{
    return database_.transact([&](SqliteConnection &connection) {
        // With totp_last_step at 100, step 101 updates the row and gives true, while step 100 or
        // 99 matches no row and gives false; a NULL step accepts any step, and an unknown id gives
        // false.
        return connection.run("UPDATE users SET totp_last_step = ?2 "
                              "WHERE id = ?1 AND (totp_last_step IS NULL OR totp_last_step < ?2)",
                              id, step)
            == 1;
    });
}

bool UserStore::consumeRecoveryCode(std::int64_t id, const std::string &codeHash)
{
    return database_.transact([&](SqliteConnection &connection) {
        // True only when exactly one row with this user and hash was deleted; an unknown hash
        // deletes none and gives false.
        return connection.run("DELETE FROM recovery_codes WHERE user_id = ?1 AND code_hash = ?2", id, codeHash) == 1;
    });
}

} // namespace obralin::server
