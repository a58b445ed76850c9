/*
 * Wraps one prepared SQLite statement: the constructor prepares the SQL, bind() fills the numbered
 * parameters, step() advances through the rows and the column readers read the current row. Every
 * result code that needs checking goes through check(), which throws SqliteError with the
 * connection's extended code and message. The file also defines SqliteError::isUniqueViolation.
 */
#include "storage/sqlite_statement.h"

#include "storage/sqlite_error.h"

#include <sqlite3.h>

#include <utility>

namespace obralin::server {

bool SqliteError::isUniqueViolation() const
{
    // Both a unique index and a primary key conflict count, so a duplicate on either reports as a
    // conflict.
    return extendedCode_ == SQLITE_CONSTRAINT_UNIQUE || extendedCode_ == SQLITE_CONSTRAINT_PRIMARYKEY;
}

SqliteStatement::SqliteStatement(sqlite3 *database, std::string_view sql)
    : database_(database)
{
    // The length is passed explicitly, so the view need not end in a null character.
    check(sqlite3_prepare_v2(database_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr));
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : database_(other.database_)
    , statement_(std::exchange(other.statement_, nullptr))
{
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(statement_);
}

void SqliteStatement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(statement_, index, value));
}

void SqliteStatement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the viewed string may be gone before step()
    // runs.
    check(sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::bind(int index, const std::optional<std::string> &value)
{
    if (value)
        bind(index, std::string_view(*value));
    else
        check(sqlite3_bind_null(statement_, index));
}

bool SqliteStatement::step()
{
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW)
        return true;
    // SQLITE_DONE ends the rows with false; any other code is an error, and check() throws for it.
    if (result != SQLITE_DONE)
        check(result);
    return false;
}

std::int64_t SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::text(int column) const
{
    const auto *characters = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    // A NULL column gives a null pointer and so an empty string; the length comes from
    // column_bytes, read after the text, so zero bytes inside the value are kept.
    return characters == nullptr ? std::string() : std::string(characters, sqlite3_column_bytes(statement_, column));
}

std::optional<std::string> SqliteStatement::optionalText(int column) const
{
    // Tells NULL apart from empty text, which text() cannot.
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL)
        return std::nullopt;
    return text(column);
}

void SqliteStatement::check(int resultCode) const
{
    // The code and message are read from the connection, so they describe its latest failure.
    if (resultCode != SQLITE_OK)
        throw SqliteError(sqlite3_extended_errcode(database_), sqlite3_errmsg(database_));
}

} // namespace obralin::server
