#pragma once

#include "storage/sqlite_statement.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <type_traits>

struct sqlite3;

namespace obralin::server {

class SqliteConnection
{
public:
    explicit SqliteConnection(const std::filesystem::path &file);
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;
    ~SqliteConnection();

    // Runs SQL without parameters, such as the schema or transaction control.
    void execute(const char *sql);

    // Prepares `sql` and binds `values` to its parameters ?1, ?2, ... in order.
    template<typename... Values>
    SqliteStatement query(std::string_view sql, const Values &...values)
    {
        SqliteStatement statement(database_, sql);
        int index = 0;
        (statement.bind(++index, asBindable(values)), ...);
        return statement;
    }

    // Runs a statement that returns no rows; gives the number of rows it changed.
    template<typename... Values>
    int run(std::string_view sql, const Values &...values)
    {
        auto statement = query(sql, values...);
        while (statement.step()) { }
        return changes();
    }

    std::int64_t lastInsertRowId() const;

private:
    template<typename Value>
    static decltype(auto) asBindable(const Value &value)
    {
        if constexpr (std::is_integral_v<Value>)
            return static_cast<std::int64_t>(value);
        else if constexpr (std::is_convertible_v<const Value &, std::string_view>)
            return std::string_view(value);
        else
            return (value);
    }

    int changes() const;

    sqlite3 *database_ = nullptr;
};

} // namespace obralin::server
