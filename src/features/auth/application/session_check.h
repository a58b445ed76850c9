#pragma once

#include "core/scope/app_scope.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

class AuthController;
class AuthRepository;

// Asks the service whether this device's session still holds, at most once a minute, so that a
// device signed out elsewhere does not go on showing the account. A refusal signs the user out
// through the client's handling of refused tokens; any other failure, such as being offline,
// changes nothing.
class SessionCheck : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::minutes interval{1};

    SessionCheck(
        AuthController &auth, AuthRepository &repository, Clock clock = [] { return std::chrono::steady_clock::now(); },
        QObject *parent = nullptr);

    // Asks unless nobody is signed in or the last check began less than the interval ago.
    void runIfDue();

private:
    AuthController &m_auth;
    AuthRepository &m_repository;
    Clock m_clock;
    std::optional<std::chrono::steady_clock::time_point> m_lastRun;
};

extern const Provider<SessionCheck> sessionCheckProvider;
