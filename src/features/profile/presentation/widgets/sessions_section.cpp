/*
 * Shows the SessionsController's state inside a ProfileSection card and turns button presses into
 * sign-outs. showState runs on each stateChanged and on retranslate. It builds a fresh body (a
 * spinner, an error, an empty text or the list) and swaps it for m_body, unless a refresh runs
 * over a body already shown or a row button is held down. createList maps each other device's
 * revoke button by session id. revoke and setRevoking keep m_revoking and those buttons' busy look
 * in step across rebuilds. Single and all-others sign-outs both go through revokeReporting, which
 * turns a worded failure into a transient message and returns true only on success.
 */
#include "features/profile/presentation/widgets/sessions_section.h"

#include "core/localization/app_localizations.h"
#include "core/network/api_exception.h"
#include "core/theme/current_theme.h"
#include "core/theme/text_styles.h"
#include "core/theme/theme_properties.h"
#include "core/ui/busy_icon_button.h"
#include "core/ui/circular_progress.h"
#include "core/ui/confirmation_dialog.h"
#include "core/ui/elided_label.h"
#include "core/ui/icon_view.h"
#include "core/ui/icons.h"
#include "core/ui/run_showing_failures.h"
#include "core/ui/transient_message_host.h"
#include "features/profile/application/sessions_controller.h"
#include "features/profile/presentation/widgets/last_seen_label.h"
#include "features/profile/presentation/widgets/profile_section.h"
#include "features/profile/presentation/widgets/profile_tile_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The match is exact and case-sensitive: "Android" or an empty platform falls through to the
// generic device icon.
Icon iconFor(const QString &platform)
{
    if (platform == QLatin1StringView("android") || platform == QLatin1StringView("ios"))
        return Icon::Smartphone;
    if (platform == QLatin1StringView("web"))
        return Icon::Language;
    if (platform == QLatin1StringView("windows") || platform == QLatin1StringView("macos")
        || platform == QLatin1StringView("linux"))
        return Icon::Computer;
    return Icon::DevicesOther;
}

QLabel *paddedText(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    // The padding of 20 on each side keeps the error and empty texts off the card's edges, as the
    // tiles are.
    label->setContentsMargins(20, 20, 20, 20);
    return label;
}

QLabel *currentBadge(QWidget *parent)
{
    auto *badge = new QLabel(AppLocalizations::of().t(u"sessions.currentDevice"), parent);
    badge->setObjectName(QStringLiteral("currentDeviceBadge"));
    ThemeProperties::setThemeRole(badge, "badge");
    return badge;
}

// One signed-in device: icon, name (and the badge of this device), address and last seen,
// and for any other device the button that signs it out.
class SessionTile : public QWidget
{
public:
    SessionTile(const ActiveSession &session, const QString &lastSeen, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("sessionTile"));
        auto *row = new ProfileTileLayout(this, new IconView(Icons::icon(iconFor(session.platform())), 20, this));

        auto *name = new ElidedLabel(this);
        name->setObjectName(QStringLiteral("sessionDevice"));
        QFont semiBold = name->font();
        semiBold.setWeight(QFont::DemiBold);
        name->setFont(semiBold);
        name->setText(session.device());
        auto *title = new QHBoxLayout;
        title->setSpacing(8);
        title->addWidget(name);
        // Only the current device gets the badge. It is also the only tile built without a revoke
        // button.
        if (session.isCurrent())
            title->addWidget(currentBadge(this));
        title->addStretch();

        const AppLocalizations &l10n = AppLocalizations::of();
        // The address comes from the service: filled in last, so nothing in it is read as a placeholder.
        auto *details = new QLabel(
            l10n.format(u"sessions.details",
                        {{QStringLiteral("lastSeen"), lastSeen}, {QStringLiteral("address"), session.ipAddress()}}),
            this);
        details->setObjectName(QStringLiteral("sessionDetails"));
        ThemeProperties::setThemeRole(details, "muted");
        details->setFont(TextStyles::font(TextStyle::BodySmall, 12.5, *details));

        row->texts()->addLayout(title);
        row->texts()->addWidget(details);

        // revokeButton() stays null for the current device, and createList relies on that to skip
        // it.
        if (!session.isCurrent()) {
            m_revoke = new BusyIconButton(Icons::icon(Icon::Close, &AppTheme::errorRed), 20,
                                          CurrentTheme::get().errorRed, this);
            m_revoke->setObjectName(QStringLiteral("revokeSessionButton"));
            m_revoke->setToolTip(l10n.t(u"sessions.revoke"));
            // Which device the button signs out, for a screen reader moving from button to button.
            m_revoke->setAccessibleName(
                l10n.format(u"sessions.revokeDevice", {{QStringLiteral("device"), session.device()}}));
            row->addWidget(m_revoke);
        }
    }

    BusyIconButton *revokeButton() const { return m_revoke; }

private:
    BusyIconButton *m_revoke = nullptr;
};

} // namespace

// m_sessions is a reference read from the scope, so the controller must outlive this section.
SessionsSection::SessionsSection(AppScope &scope, Clock now, QWidget *parent)
    : TranslatedWidget(parent)
    , m_sessions(scope.read(sessionsControllerProvider))
    , m_now(std::move(now))
    , m_refresh(new QToolButton)
{
    setObjectName(QStringLiteral("sessionsSection"));
    m_refresh->setObjectName(QStringLiteral("refreshSessionsButton"));
    m_refresh->setIcon(Icons::icon(Icon::Refresh));
    m_refresh->setIconSize(QSize(20, 20));
    m_refresh->setCursor(Qt::PointingHandCursor);
    m_section = new ProfileSection(QStringLiteral("sessionsCard"), Icon::Devices, m_refresh, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_section);

    // Refresh only asks the controller; the new list arrives through stateChanged and showState.
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_sessions.refresh(); });
    connect(&m_sessions, &SessionsController::stateChanged, this, &SessionsSection::showState);
    // The first body is built here too, because retranslate ends in showState.
    retranslate();
}

void SessionsSection::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of();
    m_section->setTitle(texts.t(u"sessions.title"));
    m_refresh->setToolTip(texts.t(u"sessions.refresh"));
    m_refresh->setAccessibleName(texts.t(u"sessions.refresh"));
    // The rows carry texts of their own.
    delete m_body;
    m_body = nullptr;
    showState();
}

void SessionsSection::showState()
{
    const SessionsController::State &state = m_sessions.state();
    // A reload keeps what was shown before until its result arrives.
    if (state.isRefreshing() && m_body)
        return;
    // The check is skipped while no body exists yet. A held button postpones the rebuild, and
    // eventFilter calls showState again once it is let go.
    if (m_body && waitsForThePressedButton())
        return;

    QWidget *body = nullptr;
    // The last two branches assume that any view other than Loading and Error has a current value
    // to dereference.
    if (state.view() == SessionsController::State::View::Loading) {
        body = new QWidget;
        auto *centred = new QVBoxLayout(body);
        centred->setContentsMargins(0, 28, 0, 28);
        auto *progress = new CircularProgress(28, 2.5, CurrentTheme::get().palette.primary, body);
        progress->setObjectName(QStringLiteral("sessionsLoading"));
        progress->setAccessibleName(AppLocalizations::of().t(u"sessions.title"));
        centred->addWidget(progress, 0, Qt::AlignCenter);
    } else if (state.view() == SessionsController::State::View::Error) {
        QLabel *error =
            paddedText(QStringLiteral("sessionsError"),
                       userMessage(state.error(), AppLocalizations::of().t(u"sessions.loadError")), nullptr);
        ThemeProperties::setThemeRole(error, "error");
        body = error;
    } else if (state.currentValue()->isEmpty()) {
        QLabel *empty =
            paddedText(QStringLiteral("sessionsEmpty"), AppLocalizations::of().t(u"sessions.empty"), nullptr);
        ThemeProperties::setThemeRole(empty, "muted");
        body = empty;
    } else {
        body = createList(*state.currentValue());
    }

    // The old body is deleted only after the new one is built. By then createList has already
    // refilled m_revokeButtons for the new rows, and any entries left from the old rows are
    // QPointers that go null with their buttons.
    delete m_body;
    m_body = body;
    m_section->addRow(m_body);
    // At once, not when the layout gets round to it.
    m_body->show();
}

bool SessionsSection::waitsForThePressedButton()
{
    // Rows do not move under a press: the new state comes once the button is let go, when it
    // has acted on the device of its own row.
    const QList<QAbstractButton *> buttons = m_body->findChildren<QAbstractButton *>();
    // isDown is true while a mouse button or a key holds the button. Only the first held button
    // found is watched.
    const auto pressed =
        std::find_if(buttons.cbegin(), buttons.cend(), [](const QAbstractButton *button) { return button->isDown(); });
    if (pressed == buttons.cend())
        return false;
    (*pressed)->installEventFilter(this);
    return true;
}

bool SessionsSection::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::FocusOut:
    case QEvent::Hide:
        // Queued, so the button first handles the release and its click.
        watched->removeEventFilter(this);
        // showState reads the controller's current state, so a state that changed several times
        // during the press is shown once, at its latest.
        QMetaObject::invokeMethod(this, &SessionsSection::showState, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    // The base's answer is returned, so the watched button still receives every event it filters
    // on.
    return TranslatedWidget::eventFilter(watched, event);
}

QWidget *SessionsSection::createList(const QList<ActiveSession> &sessions)
{
    // Ids from the previous list must not keep pointing at buttons about to be deleted with the
    // old body.
    m_revokeButtons.clear();
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("sessionsList"));
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The clock is read once, so every tile's last-seen text is measured against the same instant.
    const QDateTime now = m_now();
    for (const ActiveSession &session : sessions) {
        // A divider goes before every tile but the first: three sessions give tile, divider, tile,
        // divider, tile.
        if (rows->count() > 0)
            rows->addWidget(new ProfileTileDivider(list));
        auto *tile = new SessionTile(session, lastSeenLabel(session.lastSeen(), now, AppLocalizations::of()), list);
        if (BusyIconButton *revokeButton = tile->revokeButton()) {
            // A list rebuilt while the device's revocation runs shows its button busy as well.
            revokeButton->setBusy(m_revoking.contains(session.id()));
            m_revokeButtons.insert(session.id(), revokeButton);
            // The session is captured by value, so the click revokes the device of its own row
            // even after m_sessions has moved on.
            connect(revokeButton, &QToolButton::clicked, this,
                    [this, session] { runShowingFailures(this, revoke(session)); });
        }
        rows->addWidget(tile);
    }

    // The count is taken when the list is built, and the confirmation's plural uses it. Four
    // sessions with one current give 3.
    const qsizetype others = std::count_if(sessions.cbegin(), sessions.cend(),
                                           [](const ActiveSession &session) { return !session.isCurrent(); });
    // With only the current device signed in, no button to sign out the others is shown.
    if (others > 0) {
        rows->addWidget(new ProfileTileDivider(list));
        auto *revokeOthersButton = new QPushButton(list);
        revokeOthersButton->setObjectName(QStringLiteral("revokeOthersButton"));
        ThemeProperties::setButtonVariant(revokeOthersButton, "text");
        revokeOthersButton->setIcon(Icons::icon(Icon::Logout, &AppTheme::errorRed));
        revokeOthersButton->setIconSize(QSize(18, 18));
        revokeOthersButton->setCursor(Qt::PointingHandCursor);
        revokeOthersButton->setText(AppLocalizations::of().t(u"sessions.revokeOthers"));
        ThemeProperties::setThemeRole(revokeOthersButton, "error");
        auto *line = new QHBoxLayout;
        line->setContentsMargins(20, 12, 20, 16);
        line->addWidget(revokeOthersButton);
        line->addStretch();
        rows->addLayout(line);
        connect(revokeOthersButton, &QPushButton::clicked, this,
                [this, others] { runShowingFailures(this, revokeOthers(others)); });
    }
    return list;
}

// The session is taken by value because the coroutine keeps it past its suspension points.
QCoro::Task<> SessionsSection::revoke(ActiveSession session)
{
    const QString id = session.id();
    // One request per device at a time.
    if (m_revoking.contains(id))
        co_return;
    // The device is marked before the first suspension, so a second click that arrives meanwhile
    // returns at the check above.
    setRevoking(id, true);
    const QPointer<SessionsSection> self(this);
    // The guard clears the mark however the coroutine ends: on success, on a reported failure or
    // on an exception passed on. It goes through self, so nothing is touched once the section is
    // deleted.
    const auto release = qScopeGuard([self, id] {
        if (self)
            self->setRevoking(id, false);
    });
    // The lambda captures the controller and the id, not this.
    SessionsController &sessions = m_sessions;
    // GCC 12 destroys a closure built inside a co_await expression twice; build the task first.
    QCoro::Task<bool> revocation = revokeReporting([&sessions, id] { return sessions.revoke(id); });
    // True only when the revocation finished and the section still exists, so the success message
    // never goes to a deleted widget.
    if (co_await revocation)
        showRevoked(session.device());
}

void SessionsSection::setRevoking(const QString &id, bool revoking)
{
    if (revoking)
        m_revoking.insert(id);
    else
        m_revoking.remove(id);
    // value() gives a null QPointer for an id not shown in the current list, and a QPointer goes
    // null once its button is deleted; either way only m_revoking changes.
    if (BusyIconButton *button = m_revokeButtons.value(id))
        button->setBusy(revoking);
}

void SessionsSection::showRevoked(const QString &device)
{
    // The message is enqueued, so it waits behind any message already showing.
    TransientMessageHost::of(this)->enqueue(
        AppLocalizations::of().format(u"sessions.revokeSuccessNamed", {{QStringLiteral("device"), device}}));
}

QCoro::Task<> SessionsSection::revokeOthers(qsizetype others)
{
    // The confirmation waits for the user, and the section can be deleted meanwhile; self is
    // checked before m_sessions is touched.
    const QPointer<SessionsSection> self(this);
    // GCC 12 cannot take the catalogue's string literals inside a co_await expression either.
    QCoro::Task<bool> confirmation = confirmRevokingOthers(others);
    if (!co_await confirmation || !self)
        co_return;
    SessionsController &sessions = m_sessions;
    QCoro::Task<bool> revocation = revokeReporting([&sessions] { return sessions.revokeOthers(); });
    if (co_await revocation)
        TransientMessageHost::of(this)->enqueue(AppLocalizations::of().t(u"sessions.revokeOthersSuccess"));
}

QCoro::Task<bool> SessionsSection::confirmRevokingOthers(qsizetype others)
{
    const AppLocalizations &texts = AppLocalizations::of();
    // plural picks the body text for the count, for example the wording for one device or for
    // three.
    return confirm(this, texts.t(u"sessions.revokeOthersTitle"),
                   texts.plural(u"sessions.revokeOthersBodyCount", others), texts.t(u"common.cancel"),
                   texts.t(u"sessions.revoke"));
}

// The task is created inside the try, so an exception thrown on creation and one thrown while it
// is awaited both reach the same handler.
QCoro::Task<bool> SessionsSection::revokeReporting(std::function<QCoro::Task<>()> revocation)
{
    const QPointer<SessionsSection> self(this);
    std::exception_ptr failure;
    try {
        QCoro::Task<> revoking = revocation();
        co_await revoking;
        // Success returns whether the section still exists, which its callers need before using
        // this.
        co_return static_cast<bool>(self);
    } catch (...) {
        // The exception is only kept here; the decision on how to report it is taken after the
        // catch block.
        failure = std::current_exception();
    }
    // A failure without words for the user goes on to whoever shows those.
    const std::optional<QString> message = userMessage(failure);
    // A failure with no user wording is rethrown out of revoke or revokeOthers to the
    // runShowingFailures around them.
    if (!message)
        std::rethrow_exception(failure);
    // A worded failure is dropped silently if the section is gone, and the result is still false.
    if (self)
        TransientMessageHost::of(self)->enqueue(*message);
    co_return false;
}
