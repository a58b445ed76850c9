#pragma once

#include "storage/sqlite_connection.h"

#include <filesystem>
#include <mutex>
#include <type_traits>
#include <utility>

namespace obralin::server {

// The service's SQLite database. cpp-httplib answers requests on a pool of threads; they share this
// one connection, and a mutex lets one unit of work at a time use it. The work done under the lock
// is a few indexed statements, so the lock is brief; slow steps such as password hashing happen
// before or after it, never inside.
class Database
{
public:
    explicit Database(const std::filesystem::path &file);

    // Runs `work(connection)` alone and as one transaction: all of it is stored, or none of it
    // when `work` throws.
    template<typename Work>
    auto transact(Work &&work)
    {
        const std::scoped_lock lock(mutex_);
        connection_.execute("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Work, SqliteConnection &>>) {
                std::forward<Work>(work)(connection_);
                connection_.execute("COMMIT");
            } else {
                auto result = std::forward<Work>(work)(connection_);
                connection_.execute("COMMIT");
                return result;
            }
        } catch (...) {
            connection_.execute("ROLLBACK");
            throw;
        }
    }

private:
    void migrate();

    std::mutex mutex_;
    SqliteConnection connection_;
};

} // namespace obralin::server
