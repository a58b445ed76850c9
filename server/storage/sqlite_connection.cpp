/*
 * Wraps one sqlite3 handle. It is opened read-write and created when absent, with extended result
 * codes and a busy timeout. execute turns any failure into a SqliteError carrying the extended
 * code.
 */
#include "storage/sqlite_connection.h"

#include "storage/sqlite_error.h"

#include <sqlite3.h>

namespace obralin::server {

SqliteConnection::SqliteConnection(const std::filesystem::path &file)
{
    const int result = sqlite3_open_v2(file.c_str(), &database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        // The message comes from the result code alone. The handle can be non-null even after a
        // failed open, so it is closed before throwing.
        const SqliteError error(result, "cannot open " + file.string() + ": " + sqlite3_errstr(result));
        sqlite3_close(database_);
        throw error;
    }
    sqlite3_extended_result_codes(database_, 1);
    // A locked database is retried for up to 5000 ms before SQLITE_BUSY is reported.
    sqlite3_busy_timeout(database_, 5000);
}

SqliteConnection::~SqliteConnection()
{
    sqlite3_close(database_);
}

void SqliteConnection::execute(const char *sql)
{
    if (sqlite3_exec(database_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw SqliteError(sqlite3_extended_errcode(database_), sqlite3_errmsg(database_));
}

std::int64_t SqliteConnection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(database_);
}

int SqliteConnection::changes() const
{
    // Counts only the rows of the most recent INSERT, UPDATE or DELETE.
    return sqlite3_changes(database_);
}

} // namespace obralin::server
