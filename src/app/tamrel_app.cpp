/*
 * Builds the main window around a stack of screens that mirrors the router's location stack. The
 * constructor connects the router's stackChanged signal to showRouterStack, which keeps the
 * longest run of already built screens that still match, deletes the rest and builds one widget
 * per new location through buildScreen. Back navigation from the Back key sequence or Esc goes
 * through goBack, which pops only when the router allows it. A TransientMessageHost and a
 * SessionWatch are created as children of the window, so both live exactly as long as it does.
 */
#include "app/tamrel_app.h"

#include "app/session_watch.h"
#include "core/localization/app_localizations.h"
#include "core/router/app_router.h"
#include "core/ui/form_button.h"
#include "core/ui/transient_message_host.h"
#include "core/ui/translated_widget.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/session_check.h"

#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Shown for a location that no route matches, with a way back to the start; the redirect
// takes a signed-out user on to the sign-in screen.
class NotFoundView : public TranslatedWidget
{
public:
    // The home button is connected with the router as context object, so the connection goes away
    // if the router is destroyed first; retranslate runs once here so the texts are filled before
    // any LanguageChange arrives.
    explicit NotFoundView(AppRouter &router)
        : m_message(new QLabel(this))
        , m_home(new FormButton(QStringLiteral("routerHomeButton"), FormButton::Look::Filled, this))
    {
        setObjectName(QStringLiteral("routerErrorView"));
        m_message->setAlignment(Qt::AlignCenter);
        auto *layout = new QVBoxLayout(this);
        layout->addStretch();
        layout->addWidget(m_message);
        layout->addWidget(m_home, 0, Qt::AlignHCenter);
        layout->addStretch();
        connect(m_home, &QPushButton::clicked, &router, [&router] { router.go(RoutePaths::home); });
        retranslate();
    }

protected:
    void retranslate() override
    {
        const AppLocalizations &texts = AppLocalizations::of();
        m_message->setText(texts.t(u"router.pageNotFound"));
        m_home->setLabel(texts.t(u"router.goHome"));
    }

private:
    QLabel *m_message;
    FormButton *m_home;
};

// Counts only line edits the user has changed (isModified) that still hold text, so a field
// emptied again or filled by code does not block Esc.
bool hasUnsavedTyping(const QWidget *screen)
{
    const QList<QLineEdit *> fields = screen->findChildren<QLineEdit *>();
    return std::any_of(fields.cbegin(), fields.cend(),
                       [](const QLineEdit *field) { return field->isModified() && !field->text().isEmpty(); });
}

} // namespace

TamrelApp::TamrelApp(AppScope &scope, QWidget *parent)
    : QMainWindow(parent)
    , m_scope(scope)
    , m_screens(new QStackedWidget(this))
{
    setCentralWidget(m_screens);
    new TransientMessageHost(this);

    setMinimumSize(minimumWindowSize);
    resize(initialWindowSize);
    setWindowTitle(AppLocalizations::of().t(u"app.title"));

    connect(new QShortcut(QKeySequence(QKeySequence::Back), this), &QShortcut::activated, this, &TamrelApp::goBack);
    // Esc reaches the window only when the focused widget did not take it; it does not throw
    // away what was typed into the screen.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        if (!hasUnsavedTyping(m_screens->currentWidget()))
            goBack();
    });

    // showRouterStack runs once here so the window already has a screen before the stack first
    // changes.
    AppRouter &router = scope.read(routerProvider);
    connect(&router, &AppRouter::stackChanged, this, &TamrelApp::showRouterStack);
    showRouterStack();
    new SessionWatch(*this, scope.read(authControllerProvider), scope.read(sessionCheckProvider));
}

// The window title is refreshed on each LanguageChange, the event AppLocalizations::setCurrent
// sends when the catalogue changes.
void TamrelApp::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(AppLocalizations::of().t(u"app.title"));
    QMainWindow::changeEvent(event);
}

void TamrelApp::showRouterStack()
{
    const QStringList &stack = m_scope.read(routerProvider).stack();

    // Length of the shared prefix: shown [/, /a, /b] against stack [/, /a, /c] gives kept 2, so
    // only /b is dropped and /c built; an entry whose QPointer went null because its screen was
    // deleted elsewhere also ends the prefix and is rebuilt.
    qsizetype kept = 0;
    while (kept < m_shown.size() && kept < stack.size() && m_shown[kept].location == stack[kept]
           && m_shown[kept].screen)
        ++kept;
    // Screens that left the stack go, and with them their state and running work.
    for (qsizetype i = m_shown.size() - 1; i >= kept; --i) {
        if (QWidget *screen = m_shown[i].screen) {
            m_screens->removeWidget(screen);
            screen->deleteLater();
        }
    }
    m_shown.resize(kept);
    for (qsizetype i = kept; i < stack.size(); ++i) {
        QWidget *screen = buildScreen(stack[i]);
        m_screens->addWidget(screen);
        m_shown.append({stack[i], screen});
    }
    // The router's stack must hold at least one location here, since constLast on an empty m_shown
    // is undefined.
    m_screens->setCurrentWidget(m_shown.constLast().screen);
    m_shown.constLast().screen->setFocus();
}

QWidget *TamrelApp::buildScreen(const QString &location)
{
    // The route receives the whole location parsed as a QUrl, so a query part reaches the screen;
    // a location no route matches gets a NotFoundView instead of failing.
    if (const AppRouter::Route *route = m_scope.read(routerProvider).routeFor(location))
        return route->build(QUrl(location));

    return new NotFoundView(m_scope.read(routerProvider));
}

void TamrelApp::goBack()
{
    AppRouter &router = m_scope.read(routerProvider);
    // canPop guards the bottom location, so Back or Esc on the first screen does nothing.
    if (router.canPop())
        router.pop();
}
