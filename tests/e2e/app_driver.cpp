/*
 * Drives the real app window in end-to-end tests, and signs a second installation in without a
 * window. Each start builds a fresh registry over the same in-memory store and TLS configuration,
 * so whatever the app kept in the store survives the restart. The helpers find shown widgets by
 * object name, type into them and click them. They tell that a screen has been reached by waiting
 * on the router's location.
 */
#include "app_driver.h"

#include "await_task.h"
#include "core/device/device_info_service.h"
#include "core/router/app_router.h"
#include "features/auth/application/auth_controller.h"
#include "in_memory_secure_store.h"
#include "mailed_links.h"
#include "test_scope.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

using obralin::testing::LocalAccountService;

AppDriver::AppDriver(const LocalAccountService &service)
    : m_service(service)
    , m_tls(trustingService(service))
{
}

AppDriver::~AppDriver()
{
    // The window is destroyed first, while the scope it was built over still exists.
    m_window.reset();
}

void AppDriver::start()
{
    // The old window goes before its scope is replaced, so it never outlives the registry it reads
    // from.
    m_window.reset();
    m_scope = createTestScope(QUrl(QString::fromStdString(m_service.baseUrl())), m_store, m_tls);
    m_window = std::make_unique<TamrelApp>(*m_scope);
    m_window->show();
}

QString AppDriver::location() const
{
    // Requires start to have been called. The result is the router's current path, for example
    // "/login".
    return m_scope->read(routerProvider).location();
}

QString AppDriver::labelText(const QString &name) const
{
    const auto *label = onScreen<QLabel>(name);
    return label ? label->text() : QString();
}

void AppDriver::type(const QString &field, const QString &text) const
{
    // Fails the test when no shown line edit has that name.
    REQUIRE_CHILD(QLineEdit, input, m_window.get(), field + QStringLiteral("Input"), Among::Shown);
    input->clear();
    QTest::keyClicks(input, text);
}

void AppDriver::press(const QString &button) const
{
    REQUIRE_CHILD(QWidget, target, m_window.get(), button, Among::Shown);
    // As a person would: once the layout has given it room on screen.
    const QPointer<QWidget> shown(target);
    // The QPointer turns null if the widget is deleted during the wait, so the check fails rather
    // than touching a destroyed widget.
    QTRY_VERIFY(shown && !shown->size().isEmpty());
    QTest::mouseClick(shown, Qt::LeftButton);
}

void AppDriver::signIn(const QString &email, const QString &password) const
{
    // Spaces around the address must not spoil the sign-in. Reaching home may take up to 15
    // seconds, for the round trip to the service.
    type("emailField", QStringLiteral("  ") + email + QStringLiteral(" "));
    type("passwordField", password);
    press("loginButton");
    QTRY_COMPARE_WITH_TIMEOUT(location(), QStringLiteral("/"), 15000);
}

void AppDriver::openProfile() const
{
    press("homeAvatarButton");
    QTRY_COMPARE(location(), QStringLiteral("/profile"));
    QTRY_VERIFY(onScreen<QWidget>("profileContent"));
}

void AppDriver::signUp(const QString &fullName, const QString &email, const QString &password) const
{
    press("registerButton");
    QTRY_COMPARE(location(), QStringLiteral("/register"));
    type("fullNameField", fullName);
    type("emailField", email);
    type("passwordField", password);
    type("confirmPasswordField", password);
    press("registerButton");
    // After registering, the verify screen carries the address in its query. The mailed
    // confirmation link must answer 200 before the continue button can lead back to sign-in.
    QTRY_VERIFY_WITH_TIMEOUT(location().startsWith(QStringLiteral("/verify-email?email=")), 15000);
    QTRY_COMPARE(labelText(QStringLiteral("address")), email);
    QCOMPARE(followMailedLink(m_service, email, LocalAccountService::MailKind::ConfirmEmail), 200);
    press("continueLoginButton");
    QTRY_COMPARE(location(), QStringLiteral("/login"));
}

std::unique_ptr<AppScope> signInElsewhere(const LocalAccountService &service, const QString &email,
                                          const QString &password, const QString &model)
{
    // Gets a registry of its own with a fresh store and a Linux device. The device_id is the
    // model's UTF-8 in hex, padded with zeros to 32 characters. For example, "PC" gives "5043"
    // followed by 28 zeros.
    auto scope = createTestScope(QUrl(QString::fromStdString(service.baseUrl())), std::make_shared<InMemorySecureStore>(),
                                 trustingService(service),
                                 {deviceInfoProvider.overrideWithValue(DeviceData{
                                     {QStringLiteral("platform"), QStringLiteral("linux")},
                                     {QStringLiteral("model"), model},
                                     {QStringLiteral("os_version"), QStringLiteral("Linux 6.1")},
                                     {QStringLiteral("app_version"), QStringLiteral("1.0.0+1")},
                                     {QStringLiteral("device_id"), model.toUtf8().toHex().leftJustified(32, '0')},
                                 })});
    AuthController &auth = scope->read(authControllerProvider);
    // On failure the test macros end with a bare return, which a function returning a pointer
    // cannot hold, hence the lambdas. The wait lets session restoring finish before the login
    // starts.
    [&auth] { QTRY_VERIFY(auth.state().status() != AuthStatus::Unknown); }();
    awaitTask(auth.login(email, password));
    [&auth] { QCOMPARE(auth.state().status(), AuthStatus::Authenticated); }();
    return scope;
}
