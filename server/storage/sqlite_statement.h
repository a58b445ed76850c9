#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace obralin::server {

// One prepared statement. Values only ever reach SQL through bind(), never through the SQL text.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *database, std::string_view sql);
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&) = delete;
    ~SqliteStatement();

    void bind(int index, std::int64_t value);
    void bind(int index, std::string_view value);
    void bind(int index, const std::optional<std::string> &value);

    // Advances to the next row; false when there is none left.
    bool step();

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    std::optional<std::string> optionalText(int column) const;

private:
    void check(int resultCode) const;

    sqlite3 *database_;
    sqlite3_stmt *statement_ = nullptr;
};

} // namespace obralin::server
