#pragma once

#include "core/router/route_paths.h"
#include "core/scope/app_scope.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

// Where the app is: a stack of locations ("/login", "/verify-email?email=a%40b.hu"), the top
// one shown. Every navigation passes through the redirect, and so does the shown location
// whenever what the redirect reads changes, so screens never navigate after sign-in or
// sign-out themselves.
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

    // Where a path (without query) goes instead of being shown; none means it is shown.
    using Redirect = std::function<std::optional<QString>(const QString &path)>;

    // Starts at initialLocation, redirected.
    AppRouter(QList<Route> routes, Redirect redirect, const QString &initialLocation, QObject *parent = nullptr);

    // Re-runs the redirect for the shown location; connect what the redirect reads to it.
    void refreshRedirect();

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

    // The most redirects one navigation follows before it shows the error view.
    static constexpr int maxRedirects = 5;

signals:
    void stackChanged();

private:
    // The location after following the redirects, or none when they do not settle.
    std::optional<QString> resolve(QString location) const;

    QList<Route> m_routes;
    Redirect m_redirect;
    QStringList m_stack;
};

// Has no default: start-up gives the app's route table.
extern const Provider<AppRouter> routerProvider;
