#pragma once

#include "features/auth/data/models/user.h"

#include <optional>

enum class AuthStatus {
    // The stored session has not been looked at yet.
    Unknown,
    Authenticated,
    Unauthenticated,
};

// Whether anybody is signed in, and who. A user is present exactly when the status is
// authenticated. Immutable.
class AuthState
{
public:
    static AuthState unknown() { return AuthState(AuthStatus::Unknown, std::nullopt); }
    static AuthState unauthenticated() { return AuthState(AuthStatus::Unauthenticated, std::nullopt); }
    static AuthState authenticated(User user) { return AuthState(AuthStatus::Authenticated, std::move(user)); }

    AuthStatus status() const { return m_status; }
    const std::optional<User> &user() const { return m_user; }

    friend bool operator==(const AuthState &, const AuthState &) = default;

private:
    AuthState(AuthStatus status, std::optional<User> user)
        : m_status(status)
        , m_user(std::move(user))
    {
    }

    AuthStatus m_status;
    std::optional<User> m_user;
};
