#pragma once

#include "core/network/transfer_timeouts.h"
#include "core/scope/app_scope.h"
#include "in_memory_secure_store.h"
#include "stub_http_server.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>
#include <vector>

class AppRouter;
class TamrelApp;
class TransientMessageHost;

// What a widget test stands on: a scripted service, a store in memory, the registry start-up
// makes against them, and a window with its transient-message host. A test class may own one
// or be one; setUp() and tearDown() give each test function a fresh one.
class GuiFixture
{
public:
    explicit GuiFixture(TransferTimeouts timeouts = {});
    ~GuiFixture();

    // A fresh service, an empty store and an empty window; no registry yet.
    void setUp();
    // The window first, then the registry its screens were built from.
    void tearDown();

    // Builds the registry over what the store holds, as a start of the app does; the restore of
    // a stored session has decided when it returns. The router is read, as the root window does.
    void start(std::vector<ProviderOverride> overrides = {});
    // The same, signed in as the user through the restore of a stored session.
    void signIn(const QJsonObject &user, std::vector<ProviderOverride> overrides = {});

    // Shows a screen built from the registry as the window's only content, edge to edge.
    template<typename Screen, typename... Arguments>
    Screen *show(Arguments &&...arguments)
    {
        auto *screen = new Screen(*scope, std::forward<Arguments>(arguments)...);
        place(screen);
        return screen;
    }
    void place(QWidget *screen);
    // Replaces the window by the app's root window over the registry, shown.
    TamrelApp &showApp();

    AppRouter &router() const;
    TransientMessageHost &messages() const;
    // Replaces the window's message host by one that shows each message for the duration.
    TransientMessageHost &showMessagesFor(std::chrono::milliseconds duration);
    // The JSON body of every request the service received for the path, in order.
    QList<QJsonObject> bodiesSentTo(const QString &path) const;

    std::unique_ptr<StubHttpServer> server;
    std::shared_ptr<InMemorySecureStore> store;
    std::unique_ptr<AppScope> scope;
    // Declared after the registry, so the screens go before what they were built from.
    std::unique_ptr<QWidget> window;

private:
    // The backend client with this fixture's time-outs, ahead of the test's overrides.
    std::vector<ProviderOverride> withTimeouts(std::vector<ProviderOverride> overrides) const;

    TransferTimeouts m_timeouts;
};
