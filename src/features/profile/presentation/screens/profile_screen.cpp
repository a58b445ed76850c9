/*
 * Shows the profile controller's state as one of three stacked bodies: a centred spinner at index
 * 0, the error view with a retry, or a ProfileContent that is created on demand. showState runs
 * once at construction and again on every stateChanged. retranslate updates the texts and the
 * error message. A refresh from the title bar action, its shortcuts, the error view's retry or the
 * content's pull reloads both the profile and the sessions controllers. While a sheet or dialog is
 * open over the content, leaving the data view waits until it closes.
 */
#include "features/profile/presentation/screens/profile_screen.h"

#include "core/localization/app_localizations.h"
#include "core/network/api_exception.h"
#include "core/router/app_router.h"
#include "core/theme/current_theme.h"
#include "core/ui/circular_progress.h"
#include "core/ui/icons.h"
#include "core/ui/modal_host.h"
#include "core/ui/title_bar.h"
#include "features/profile/application/profile_controller.h"
#include "features/profile/application/sessions_controller.h"
#include "features/profile/presentation/widgets/profile_content.h"
#include "features/profile/presentation/widgets/profile_error_state.h"

#include <QAction>
#include <QKeySequence>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Diameter and stroke width, in pixels, of the loading spinner.
constexpr int loadingDiameter = 40;
constexpr qreal loadingStroke = 3;

} // namespace

ProfileScreen::ProfileScreen(AppScope &scope, QWidget *parent)
    : TranslatedWidget(parent)
    , m_scope(scope)
    , m_profile(scope.read(profileControllerProvider))
    , m_titleBar(new TitleBar(this))
    , m_refresh(new QAction(this))
    , m_bodies(new QStackedWidget(this))
    , m_loading(new CircularProgress(loadingDiameter, loadingStroke, CurrentTheme::get().palette.primary))
    , m_error(new ProfileErrorState)
{
    setObjectName(QStringLiteral("profileScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_bodies, 1);

    auto *loadingBody = new QWidget;
    auto *centred = new QVBoxLayout(loadingBody);
    centred->addWidget(m_loading, 0, Qt::AlignCenter);
    m_loading->setObjectName(QStringLiteral("profileLoading"));
    // Added first so it is index 0, which the Loading case of showState selects by number.
    m_bodies->addWidget(loadingBody);
    m_bodies->addWidget(m_error);

    AppRouter &router = scope.read(routerProvider);
    // Read once, when the screen is built.
    m_titleBar->setBackVisible(router.canPop());
    connect(m_titleBar, &TitleBar::backRequested, &router, &AppRouter::pop);
    connect(m_error, &ProfileErrorState::retryRequested, this, &ProfileScreen::refresh);

    m_refresh->setObjectName(QStringLiteral("profileRefreshAction"));
    m_refresh->setIcon(Icons::icon(Icon::Refresh, &AppPalette::textPrimary));
    // F5 and Ctrl+R on every desktop, named here and not as the platform's standard Refresh
    // key: on GNOME and Xfce that is Ctrl+R, and Ctrl+R bound twice in a window does nothing.
    m_refresh->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)});
    connect(m_refresh, &QAction::triggered, this, &ProfileScreen::refresh);
    m_titleBar->addActionButton(m_refresh, QStringLiteral("profileRefreshButton"));

    connect(&m_profile, &ProfileController::stateChanged, this, &ProfileScreen::showState);
    retranslate();
    showState();
}

void ProfileScreen::retranslate()
{
    m_titleBar->setTitle(AppLocalizations::of().t(u"profile.title"));
    m_refresh->setText(AppLocalizations::of().t(u"profile.refresh"));
    // QAction::shortcut() returns the first of the two shortcuts, so the tooltip names F5, written
    // as the platform shows it.
    m_refresh->setToolTip(AppLocalizations::of().format(
        u"profile.refreshWithShortcut",
        {{QStringLiteral("shortcut"), m_refresh->shortcut().toString(QKeySequence::NativeText)}}));
    m_loading->setAccessibleName(AppLocalizations::of().t(u"profile.title"));
    // Set again only while the error view is current, so a language change also translates the
    // message shown.
    if (m_profile.state().view() == ProfileController::State::View::Error)
        m_error->setMessage(userMessage(m_profile.state().error(), AppLocalizations::of().t(u"profile.loadError")));
}

void ProfileScreen::showState()
{
    const ProfileController::State &state = m_profile.state();
    if (state.view() != ProfileController::State::View::Data && m_content) {
        // A sheet or dialog keeps what it stands on, and with it what was typed or the recovery
        // codes not yet saved: the error view waits until it has closed.
        if (ModalHost::callWhenClosed(m_content, this, &ProfileScreen::showState)) {
            m_content->setRefreshing(state.isRefreshing());
            return;
        }
        m_bodies->removeWidget(m_content);
        // Deleted later, from the event loop, rather than at once; a later Data state builds a new
        // content widget.
        m_content->deleteLater();
        m_content = nullptr;
    }

    switch (state.view()) {
    case ProfileController::State::View::Loading:
        m_bodies->setCurrentIndex(0);
        break;
    case ProfileController::State::View::Error:
        m_error->setMessage(userMessage(state.error(), AppLocalizations::of().t(u"profile.loadError")));
        m_bodies->setCurrentWidget(m_error);
        break;
    case ProfileController::State::View::Data:
        if (!m_content) {
            m_content = new ProfileContent(m_scope);
            connect(m_content, &ProfileContent::refreshRequested, this, &ProfileScreen::refresh);
            m_bodies->addWidget(m_content);
        }
        // The Data view is taken to hold a current value, which is dereferenced without a check.
        m_content->setUser(*state.currentValue());
        // During a refresh the content stays current and only shows that it is refreshing.
        m_content->setRefreshing(state.isRefreshing());
        m_bodies->setCurrentWidget(m_content);
        break;
    }
}

void ProfileScreen::refresh()
{
    // As a pull does not start a second reload while one runs, neither do the keys held down.
    if (m_profile.state().isLoading())
        return;
    // Neither task is awaited: both reloads run at the same time and each controller reports its
    // own result.
    m_profile.refresh();
    m_scope.read(sessionsControllerProvider).refresh();
}
