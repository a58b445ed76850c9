#pragma once

#include "core/scope/app_scope.h"
#include "in_memory_secure_store.h"
#include "stub_http_server.h"

#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>

class AppRouter;
class TransientMessageHost;

// A registry whose account service is a scripted stub and whose store lives in memory, with
// nobody signed in, and a window to show one screen in, with its transient-message host.
class ScreenHarness
{
public:
    // A reply that takes longer than receiveTimeout fails as a time-out.
    explicit ScreenHarness(std::chrono::milliseconds receiveTimeout = std::chrono::seconds(30));

    // Shows a screen built from the registry as the window's only content.
    template<typename Screen, typename... Arguments>
    Screen *show(Arguments &&...arguments)
    {
        auto *screen = new Screen(*scope, std::forward<Arguments>(arguments)...);
        place(screen);
        return screen;
    }
    void place(QWidget *screen);

    AppRouter &router();
    TransientMessageHost &messages();
    // The JSON body of every request the service received for the path, in order.
    QList<QJsonObject> bodiesSentTo(const QString &path) const;

    StubHttpServer server;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::unique_ptr<AppScope> scope;
    // Declared after the registry, so the screens go before what they were built from.
    QWidget window;

private:
    TransientMessageHost *m_messages;
};
