// Preloaded into the bare window and the app alike (LD_PRELOAD), so both are timed by the
// same code. It writes "<mark> <CLOCK_MONOTONIC ns>" lines to $BENCH_PROBE_OUT and, in the
// app, plays the part of a user as $BENCH_PROBE_SCENARIO asks:
//   start      nothing more: the first paint and the sign-in screen are marked
//   signin     sign in with $BENCH_EMAIL / $BENCH_PASSWORD, then sign out
//   navigate   sign in, go home -> profile -> home $BENCH_ROUNDS times after 50 rounds of
//              warm-up, writing the resident memory before and after, then sign out
//   theme      sign in, open the profile, then choose the dark and the light theme in turn
//              $BENCH_ROUNDS times, marking each choice and the window's next paint
//   idle:S     reach screen S (login, home, profile), mark "settled"; with "idle-min:S" the
//              window is minimised first. The driver samples the CPU, then writes "signout"
//              on the program's standard input.
// Screens are found by the objectNames the app's tests use.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void writeLine(const QByteArray &line)
{
    static FILE *out = [] {
        const QByteArray path = qgetenv("BENCH_PROBE_OUT");
        return path.isEmpty() ? stderr : std::fopen(path.constData(), "a");
    }();
    std::fprintf(out, "%s\n", line.constData());
    std::fflush(out);
}

void mark(const char *name)
{
    writeLine(QByteArray(name) + ' ' + QByteArray::number(monotonicNanoseconds()));
}

QByteArray memoryLine(const char *name)
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    QByteArray line(name);
    if (!rollup.open(QIODevice::ReadOnly))
        return line;
    for (const QByteArray &row : rollup.readAll().split('\n')) {
        if (row.startsWith("Rss:") || row.startsWith("Pss:"))
            line += ' ' + row.simplified().split(' ').value(1);
    }
    return line;
}

QWidget *visibleWidget(const QString &name)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (window->objectName() == name)
            return window;
        for (QWidget *widget : window->findChildren<QWidget *>(name)) {
            if (widget->isVisible())
                return widget;
        }
    }
    return nullptr;
}

void click(QWidget *widget)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        button->click();
        return;
    }
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

void type(const QString &field, const QString &text)
{
    if (auto *input = qobject_cast<QLineEdit *>(visibleWidget(field + QStringLiteral("Input")))) {
        input->selectAll();
        input->insert(text);
    }
}

// What a window manager does when asked to iconify: mark the window iconic and unmap it.
// The throw-away desktop has no window manager of its own.
void minimise(QWidget *window)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t *connection = x11->connection();
    const auto wmState = [connection] {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 8, "WM_STATE"), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }();
    const xcb_window_t id = xcb_window_t(window->winId());
    const uint32_t iconic[] = {3, XCB_NONE};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, wmState, wmState, 32, 2, iconic);
    xcb_unmap_window(connection, id);
    xcb_flush(connection);
}

// Runs steps one after another; a step waiting for a screen polls for it. After a step that
// acts, control goes back to the event loop before the next one, as it would between a
// person's clicks: otherwise a whole navigation runs inside one timer callback and the app's
// posted events (deferred deletes, queued calls, layout) never run.
class Player : public QObject
{
public:
    using Check = std::function<bool()>; // true when done

    void add(Check check) { m_steps.append({std::move(check), true}); }
    void waitFor(const QString &name)
    {
        m_steps.append({[name] { return visibleWidget(name) != nullptr; }, false});
    }
    void then(std::function<void()> action)
    {
        add([action = std::move(action)] {
            action();
            return true;
        });
    }
    void start()
    {
        m_timer.setInterval(2);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            while (!m_steps.isEmpty() && m_steps.first().done()) {
                const bool acted = m_steps.takeFirst().acts;
                if (acted)
                    break;
            }
            if (m_steps.isEmpty())
                m_timer.stop();
        });
        m_timer.start();
    }

private:
    struct Step
    {
        Check done;
        bool acts;
    };
    QList<Step> m_steps;
    QTimer m_timer;
};

void signIn(Player &player)
{
    player.waitFor(QStringLiteral("emailFieldInput"));
    player.then([] {
        type(QStringLiteral("emailField"), qEnvironmentVariable("BENCH_EMAIL"));
        type(QStringLiteral("passwordField"), qEnvironmentVariable("BENCH_PASSWORD"));
        mark("signin-press");
        click(visibleWidget(QStringLiteral("loginButton")));
    });
    player.waitFor(QStringLiteral("homeGreeting"));
    player.then([] { mark("home-ready"); });
}

void signOut(Player &player)
{
    player.add([] {
        if (QWidget *back = visibleWidget(QStringLiteral("titleBarBackButton")))
            click(back);
        return visibleWidget(QStringLiteral("homeSignOutButton")) != nullptr;
    });
    player.then([] { click(visibleWidget(QStringLiteral("homeSignOutButton"))); });
    player.waitFor(QStringLiteral("emailFieldInput"));
    player.then([] { mark("signed-out"); });
}

void openProfile(Player &player)
{
    player.then([] { click(visibleWidget(QStringLiteral("homeAvatarButton"))); });
    player.waitFor(QStringLiteral("profileContent"));
}

void goHome(Player &player)
{
    player.then([] { click(visibleWidget(QStringLiteral("titleBarBackButton"))); });
    player.waitFor(QStringLiteral("homeGreeting"));
}

void navigate(Player &player, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        openProfile(player);
        goHome(player);
    }
}

// Marks a window's next paint once it has reached the screen, and then sets the flag.
class NextPaint : public QObject
{
public:
    NextPaint(QWidget *window, std::shared_ptr<bool> painted)
        : QObject(window)
        , m_painted(std::move(painted))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            QTimer::singleShot(0, [painted = m_painted] {
                mark("theme-painted");
                *painted = true;
            });
            deleteLater();
        }
        return false;
    }

private:
    std::shared_ptr<bool> m_painted;
};

// Chooses a theme in the profile's drop-down as a person would, and waits for the window's
// first paint in it and for the cross-fade to end, so that each change starts from rest.
// The drop-down lists the device's theme, the light one and the dark one, in that order.
void chooseTheme(Player &player, int index)
{
    auto painted = std::make_shared<bool>(false);
    player.then([index, painted] {
        auto *choice = qobject_cast<QComboBox *>(visibleWidget(QStringLiteral("themeChoice")));
        new NextPaint(choice->window(), painted);
        mark("theme-chosen");
        choice->setCurrentIndex(index);
        emit choice->activated(index);
    });
    player.add([painted] { return *painted; });
    player.add([] { return visibleWidget(QStringLiteral("themeFadePicture")) == nullptr; });
}

bool windowPainted = false;

// Marks the first painted window (once the paint has reached the screen, on the next turn of
// the event loop) and the sign-in screen's e-mail field first painted.
class PaintWatch : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!m_windowPainted && widget->isWindow()) {
            m_windowPainted = true;
            QTimer::singleShot(0, [] {
                mark("first-paint");
                windowPainted = true;
            });
        }
        if (!m_signInPainted && widget->objectName() == QLatin1StringView("emailFieldInput")) {
            m_signInPainted = true;
            QTimer::singleShot(0, [] { mark("signin-ready"); });
        }
        if (m_windowPainted && m_signInPainted)
            qApp->removeEventFilter(this);
        return false;
    }

private:
    bool m_windowPainted = false;
    bool m_signInPainted = false;
};

void listenForSignOut(Player *player)
{
    auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier, player] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            notifier->setEnabled(false);
            return;
        }
        signOut(*player);
        player->start();
    });
}

void setUp()
{
    qApp->installEventFilter(new PaintWatch);

    const QString scenario = qEnvironmentVariable("BENCH_PROBE_SCENARIO", QStringLiteral("start"));
    auto *player = new Player;
    player->setParent(qApp);
    if (scenario == QLatin1StringView("signin")) {
        signIn(*player);
        signOut(*player);
    } else if (scenario == QLatin1StringView("navigate")) {
        signIn(*player);
        navigate(*player, 50);
        player->then([] { writeLine(memoryLine("memory-before")); });
        navigate(*player, qEnvironmentVariableIntValue("BENCH_ROUNDS"));
        player->then([] { writeLine(memoryLine("memory-after")); });
        signOut(*player);
    } else if (scenario == QLatin1StringView("theme")) {
        signIn(*player);
        openProfile(*player);
        for (int round = 0; round < qEnvironmentVariableIntValue("BENCH_ROUNDS"); ++round) {
            chooseTheme(*player, 2);
            chooseTheme(*player, 1);
        }
        player->then([] { mark("themes-done"); });
        signOut(*player);
    } else if (scenario.startsWith(QLatin1StringView("idle"))) {
        const QString screen = scenario.section(QLatin1Char(':'), 1);
        if (screen == QLatin1StringView("window")) {
            player->add([] { return windowPainted; });
        } else if (screen == QLatin1StringView("login")) {
            player->waitFor(QStringLiteral("emailFieldInput"));
        } else {
            signIn(*player);
            if (screen == QLatin1StringView("profile"))
                openProfile(*player);
        }
        if (scenario.startsWith(QLatin1StringView("idle-min")))
            player->then([] {
                for (QWidget *window : QApplication::topLevelWidgets()) {
                    if (window->isVisible())
                        minimise(window);
                }
            });
        player->then([] { mark("settled"); });
        listenForSignOut(player);
    }
    player->start();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(setUp)
