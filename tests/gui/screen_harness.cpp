/*
 * Builds a registry against a stub service and an empty in-memory store, waits until the session
 * restore settles, and provides a bare window with a transient-message host for one screen at a
 * time. bodiesSentTo reads the stub's request log back.
 */
#include "screen_harness.h"

#include "core/device/device_info_service.h"
#include "core/network/api_client.h"
#include "core/network/transfer_timeouts.h"
#include "core/router/app_router.h"
#include "features/auth/application/auth_controller.h"
#include "core/storage/token_storage.h"
#include "core/ui/transient_message_host.h"
#include "features/auth/data/auth_repository.h"
#include "test_scope.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QVBoxLayout>

ScreenHarness::ScreenHarness(std::chrono::milliseconds receiveTimeout)
{
    const QUrl serviceUrl = server.url();
    // The receive timeout is the caller's; the other one is fixed at thirty seconds.
    scope = createTestScope(serviceUrl, store, std::nullopt,
                            {apiClientAt(serviceUrl, TransferTimeouts{std::chrono::seconds(30), receiveTimeout})});

    // With an empty store the restore ends signed out, without asking the service.
    AppRouter &appRouter = router();
    // Waits only while the restore is still unknown; once settled, no further stack change would
    // come and the wait would run to the spy's timeout.
    if (scope->read(authControllerProvider).state().status() == AuthStatus::Unknown)
        QSignalSpy(&appRouter, &AppRouter::stackChanged).wait();

    window.resize(480, 860);
    auto *frame = new QVBoxLayout(&window);
    frame->setContentsMargins(0, 0, 0, 0);
    m_messages = new TransientMessageHost(&window);
}

void ScreenHarness::place(QWidget *screen)
{
    window.layout()->addWidget(screen);
    window.show();
}

AppRouter &ScreenHarness::router()
{
    return scope->read(routerProvider);
}

TransientMessageHost &ScreenHarness::messages()
{
    return *m_messages;
}

QList<QJsonObject> ScreenHarness::bodiesSentTo(const QString &path) const
{
    QList<QJsonObject> bodies;
    for (const StubHttpServer::Request &request : server.requests()) {
        // Compares the path alone, so any query in the target is ignored; a body that is not a
        // JSON object becomes an empty object.
        if (request.target.path() == path)
            bodies.append(QJsonDocument::fromJson(request.body).object());
    }
    return bodies;
}
