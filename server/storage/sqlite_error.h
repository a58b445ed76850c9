/*
 * Exception for a failed SQLite call that keeps SQLite's extended result code beside the message,
 * so callers can tell a uniqueness conflict from other failures.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace obralin::server {

class SqliteError : public std::runtime_error
{
public:
    SqliteError(int extendedCode, const std::string &message)
        : std::runtime_error(message)
        , extendedCode_(extendedCode)
    {
    }

    bool isUniqueViolation() const;

private:
    int extendedCode_;
};

} // namespace obralin::server
