/*
 * Builds the home screen from a title bar and a vertically centred body, then keeps it in step
 * with two controllers. A change of the authentication state runs refresh, which rewrites the
 * greeting and initials and then the picture. A change of the local avatar runs only showAvatar.
 * The picture is the locally picked one when it exists, otherwise the user's network picture,
 * loaded asynchronously; answers for an address that is no longer current are dropped. Sign-out
 * goes through the authentication controller, and a failure is shown on this screen.
 */
#include "features/home/presentation/home_screen.h"

#include "core/localization/app_localizations.h"
#include "core/network/network_image_loader.h"
#include "core/router/app_router.h"
#include "core/theme/theme_properties.h"
#include "core/ui/avatar_circle.h"
#include "core/ui/icon_view.h"
#include "core/ui/icons.h"
#include "core/ui/run_showing_failures.h"
#include "core/ui/title_bar.h"
#include "features/auth/application/auth_controller.h"
#include "features/profile/application/avatar_controller.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int avatarDiameter = 30;
constexpr int checkIconSize = 64;

} // namespace

HomeScreen::HomeScreen(AppScope &scope, QWidget *parent)
    : TranslatedWidget(parent)
    , m_scope(scope)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createTitleBar());
    // The stretch factor gives the body all the height the title bar leaves.
    layout->addWidget(createBody(), 1);

    connect(&scope.read(authControllerProvider), &AuthController::stateChanged, this, &HomeScreen::refresh);
    connect(&scope.read(avatarControllerProvider), &AvatarController::stateChanged, this, &HomeScreen::showAvatar);
    // retranslate ends in refresh, so the texts, the greeting and the avatar are all set at
    // construction.
    retranslate();
}

QWidget *HomeScreen::createTitleBar()
{
    m_titleBar = new TitleBar(this);

    m_avatar = new AvatarCircle(avatarDiameter, m_titleBar);
    m_avatar->setObjectName(QStringLiteral("homeAvatarButton"));
    // A click on the avatar pushes the profile route onto the router.
    connect(m_avatar, &AvatarCircle::clicked, this, [this] { m_scope.read(routerProvider).push(RoutePaths::profile); });
    m_titleBar->addTrailingWidget(m_avatar);

    m_signOut = new QToolButton(m_titleBar);
    m_signOut->setObjectName(QStringLiteral("homeSignOutButton"));
    m_signOut->setIcon(Icons::icon(Icon::Logout));
    m_signOut->setIconSize(QSize(24, 24));
    m_signOut->setAutoRaise(true);
    m_signOut->setCursor(Qt::PointingHandCursor);
    // The router leaves for the sign-in screen; a sign-out that left the token stored stays here
    // and says so.
    connect(m_signOut, &QToolButton::clicked, this, [this] {
        runShowingFailures(this, m_scope.read(authControllerProvider).logout(),
                           AppLocalizations::of().t(u"auth.signOutFailed"));
    });
    m_titleBar->addTrailingWidget(m_signOut);
    return m_titleBar;
}

QWidget *HomeScreen::createBody()
{
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    // This stretch and the one at the end share the spare height, which keeps the icon and texts
    // centred vertically.
    layout->addStretch();

    layout->addWidget(new IconView(Icons::icon(Icon::CheckCircle, &AppPalette::primary), checkIconSize, body), 0,
                      Qt::AlignHCenter);
    layout->addSpacing(16);

    m_greeting = new QLabel(body);
    m_greeting->setObjectName(QStringLiteral("homeGreeting"));
    m_greeting->setAlignment(Qt::AlignCenter);
    m_greeting->setWordWrap(true);
    ThemeProperties::setTextStyle(m_greeting, TextStyle::HeadlineSmall);
    layout->addWidget(m_greeting);
    layout->addSpacing(8);

    m_placeholder = new QLabel(body);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    ThemeProperties::setThemeRole(m_placeholder, "muted");
    layout->addWidget(m_placeholder);
    layout->addStretch();
    return body;
}

void HomeScreen::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of();
    m_titleBar->setTitle(texts.t(u"app.title"));
    m_avatar->setToolTip(texts.t(u"home.profile"));
    m_avatar->setAccessibleName(texts.t(u"home.profile"));
    m_signOut->setToolTip(texts.t(u"home.logout"));
    m_signOut->setAccessibleName(texts.t(u"home.logout"));
    m_placeholder->setText(texts.t(u"home.dashboardPlaceholder"));
    refresh();
}

void HomeScreen::refresh()
{
    const AppLocalizations &texts = AppLocalizations::of();
    const std::optional<User> &user = m_scope.read(authControllerProvider).state().user();
    // With nobody signed in, the greeting uses a translated fallback name and the avatar shows a
    // question mark.
    const QString name = user ? user->displayName() : texts.t(u"home.fallbackUser");
    m_greeting->setText(texts.format(u"home.greeting", {{QStringLiteral("name"), name}}));
    m_avatar->setInitials(user ? user->initials() : QStringLiteral("?"));
    // The user may now have a different picture address, so the picture is worked out again as
    // well.
    showAvatar();
}

void HomeScreen::showAvatar()
{
    // The picture picked on this machine wins over the one the service knows.
    const AvatarController::State &local = m_scope.read(avatarControllerProvider).state();
    // currentValue holds an optional picture inside an optional value; value_or flattens it. A
    // state without a value and a value without a picture therefore both fall through to the
    // network picture.
    if (const std::optional<QByteArray> &picture = local.currentValue().value_or(std::nullopt)) {
        // Clearing the address makes a load still in flight drop its answer. It also makes a later
        // fall back to the network picture load it again.
        m_networkPictureUrl.clear();
        m_avatar->setPicture(*picture);
        return;
    }
    const std::optional<User> &user = m_scope.read(authControllerProvider).state().user();
    const QString url = user ? user->avatarUrl().value_or(QString()) : QString();
    if (url.isEmpty()) {
        m_networkPictureUrl.clear();
        m_avatar->clearPicture();
        return;
    }
    // If the address is the one already shown or loading, nothing is done, so repeated refreshes
    // start no new loads.
    if (url != m_networkPictureUrl) {
        // The old picture goes at once rather than staying up until the new one arrives.
        m_avatar->clearPicture();
        m_networkPictureUrl = url;
        loadNetworkPicture(url);
    }
}

// The address is taken by value, so it lives in the coroutine frame across the wait.
QCoro::Task<> HomeScreen::loadNetworkPicture(QString url)
{
    QPointer<HomeScreen> self(this);
    const std::optional<QByteArray> picture = co_await m_scope.read(networkImageLoaderProvider).load(QUrl(url));
    // By the time the load ends the screen may be gone or the address may have changed; either
    // case drops the picture. A load that gives no picture leaves the avatar cleared.
    if (self && picture && m_networkPictureUrl == url)
        m_avatar->setPicture(*picture);
}
