#pragma once

#include "core/scope/app_scope.h"

#include <QObject>
#include <QString>

#include <chrono>

class AuthRepository;

// Ends signed-out sessions on the service in the background, so that signing out never waits
// for the network. Each revocation has a time budget for all its requests; they are cancelled
// once it is spent or the revoker is destroyed. Nothing is shown either way: the device is
// signed out already, and a service that cannot be reached or lacks the call changes nothing.
class SessionRevoker : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultBudget{5000};

    explicit SessionRevoker(AuthRepository &repository, std::chrono::milliseconds budget = defaultBudget,
                            QObject *parent = nullptr);

    // Starts ending the session of the token and returns at once.
    void revoke(QString token);

    // How many revocations are still under way.
    qsizetype pending() const;

private:
    AuthRepository &m_repository;
    std::chrono::milliseconds m_budget;
};

extern const Provider<SessionRevoker> sessionRevokerProvider;
