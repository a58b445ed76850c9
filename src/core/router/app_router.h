#pragma once

#include "core/scope/app_scope.h"
#include "features/auth/application/auth_state.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

// Where the app is: a stack of locations ("/login", "/verify-email?email=a%40b.hu"), the top
// one shown. Every navigation, and every change of the authentication status, passes through
// the redirect, so screens never navigate after sign-in or sign-out themselves.
class AppRouter : public QObject
{
    Q_OBJECT

public:
    // Builds the screen of a location; the query arrives decoded through the QUrl.
    using ScreenFactory = std::function<QWidget *(const QUrl &location)>;

    struct Route
    {
        QString path;
        ScreenFactory build;
    };

    // Starts at initialLocation, redirected for the status `unknown`.
    explicit AppRouter(QList<Route> routes, const QString &initialLocation = QStringLiteral("/login"),
                       QObject *parent = nullptr);

    // The status notifier: a change re-runs the redirect for the shown location.
    AuthStatus status() const { return m_status; }
    void setStatus(AuthStatus status);

    // Replaces the whole stack with the location's screen.
    void go(const QString &location);
    // Opens the location's screen on top; back returns to the one beneath.
    void push(const QString &location);
    bool canPop() const { return m_stack.size() > 1; }
    void pop();

    // Bottom first. An entry for which no route exists shows the error view.
    const QStringList &stack() const { return m_stack; }
    QString location() const { return m_stack.constLast(); }

    // The route of a location, if any; its factory builds the screen.
    const Route *routeFor(const QString &location) const;

    // A query parameter of a location, decoded; empty when absent. "%2B" gives "+", and a
    // bare "+" stays "+".
    static QString queryParameter(const QUrl &location, const QString &name);

    // Where the redirect sends a path (without query) for a status; none means stay.
    static std::optional<QString> redirect(AuthStatus status, const QString &path);

    // The most redirects one navigation follows before it shows the error view.
    static constexpr int maxRedirects = 5;

signals:
    void stackChanged();

private:
    // The location after following the redirects, or none when they do not settle.
    std::optional<QString> resolve(QString location) const;

    QList<Route> m_routes;
    AuthStatus m_status = AuthStatus::unknown;
    QStringList m_stack;
};

extern const Provider<AppRouter> routerProvider;
