/*
 * Sets up and resets what a widget test stands on. setUp drops the old window and registry, then
 * makes a fresh service, store and window. start or signIn then builds the registry against that
 * service, with the fixture's backend client placed ahead of the test's overrides. Screens are
 * placed in the window, or the app's root window replaces it, and the bodies the service received
 * can be read back.
 */
#include "gui_fixture.h"

#include "app/tamrel_app.h"
#include "core/router/app_router.h"
#include "core/ui/transient_message_host.h"
#include "features/auth/application/auth_controller.h"
#include "test_scope.h"

#include <QJsonDocument>
#include <QVBoxLayout>
#include <QtTest>

GuiFixture::GuiFixture(TransferTimeouts timeouts)
    : m_timeouts(timeouts)
{
    setUp();
}

GuiFixture::~GuiFixture()
{
    tearDown();
}

void GuiFixture::setUp()
{
    // Calling tearDown first lets setUp run again on a used fixture without the old window
    // outliving the registry it was built from.
    tearDown();
    server = std::make_unique<StubHttpServer>();
    store = std::make_shared<InMemorySecureStore>();
    window = std::make_unique<QWidget>();
    window->resize(480, 860);
    TransientMessageHost::of(window.get());
}

void GuiFixture::tearDown()
{
    window.reset();
    scope.reset();
}

void GuiFixture::start(std::vector<ProviderOverride> overrides)
{
    scope = createTestScope(server->url(), store, std::nullopt, withTimeouts(std::move(overrides)));
    scope->read(routerProvider);
    const AuthController &auth = scope->read(authControllerProvider);
    // QTRY_VERIFY keeps running the event loop until the status leaves Unknown and fails the test
    // on time-out; inside the lambda, its return ends only the lambda.
    [&auth] { QTRY_VERIFY(auth.state().status() != AuthStatus::Unknown); }();
}

void GuiFixture::signIn(const QJsonObject &user, std::vector<ProviderOverride> overrides)
{
    scope = createSignedInScope(*server, store, user, withTimeouts(std::move(overrides)));
}

void GuiFixture::place(QWidget *screen)
{
    if (!window->layout())
        new QVBoxLayout(window.get());
    window->layout()->setContentsMargins(0, 0, 0, 0);
    window->layout()->addWidget(screen);
    window->show();
}

TamrelApp &GuiFixture::showApp()
{
    auto app = std::make_unique<TamrelApp>(*scope);
    TamrelApp &shown = *app;
    window = std::move(app);
    window->show();
    // Its shortcuts (Esc, Back) answer only in the active window.
    window->activateWindow();
    // QVERIFY's plain return cannot compile in a function that returns a reference, so it runs
    // inside a void lambda.
    [&shown] { QVERIFY(QTest::qWaitForWindowActive(&shown)); }();
    return shown;
}

std::vector<ProviderOverride> GuiFixture::withTimeouts(std::vector<ProviderOverride> overrides) const
{
    // First, so that a test's own backend client wins.
    overrides.insert(overrides.begin(), apiClientAt(server->url(), m_timeouts));
    return overrides;
}

AppRouter &GuiFixture::router() const
{
    return scope->read(routerProvider);
}

TransientMessageHost &GuiFixture::messages() const
{
    return *TransientMessageHost::of(window.get());
}

TransientMessageHost &GuiFixture::showMessagesFor(std::chrono::milliseconds duration)
{
    delete TransientMessageHost::of(window.get());
    return *new TransientMessageHost(window.get(), duration);
}

QList<QJsonObject> GuiFixture::bodiesSentTo(const QString &path) const
{
    QList<QJsonObject> bodies;
    for (const StubHttpServer::Request &request : server->requests()) {
        // Only the path is compared, so a query does not keep a request out; a body that is not a
        // JSON object yields an empty object.
        if (request.target.path() == path)
            bodies.append(QJsonDocument::fromJson(request.body).object());
    }
    return bodies;
}
