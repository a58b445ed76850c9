#include "app/launch_window.h"

#include "app/tamrel_app.h"
#include "core/router/splash_screen.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_qpalette.h"
#include "core/ui/brand_logo.h"

#include <QCoroSignal>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

LaunchWindow::LaunchWindow(bool dark, QWidget *parent)
    : QWidget(parent)
    , m_splash(new SplashScreen(this, SplashScreen::Entrance::None))
{
    setObjectName(QStringLiteral("launchWindow"));
    // Not translated: the catalogue is not read yet, and the root window's title is the brand too.
    setWindowTitle(BrandLogo::word());
    setPalette(themeQPalette(dark ? AppTheme::dark() : AppTheme::light()));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splash);
    // The root window's, so that it can take this one's place as is.
    setMinimumSize(TamrelApp::minimumWindowSize);
    resize(TamrelApp::initialWindowSize);
}

QCoro::Task<> LaunchWindow::firstFrame(std::chrono::milliseconds limit)
{
    if (!m_painted)
        co_await qCoro(this, &LaunchWindow::painted, limit);
}

QCoro::Task<> LaunchWindow::handOverTo(QWidget &root, std::chrono::milliseconds limit)
{
    root.restoreGeometry(saveGeometry());
    if (isMinimized())
        root.setWindowState(root.windowState() | Qt::WindowMinimized);
    const QPointer<LaunchWindow> self(this);
    const QPointer<QWidget> shown(&root);
    root.installEventFilter(this);
    root.show();
    if (auto *rootSplash = root.findChild<SplashScreen *>(); rootSplash && rootSplash->isVisible())
        rootSplash->continueFrom(*m_splash);
    // A minimised window draws nothing until it is restored.
    if (!root.isMinimized())
        co_await qCoro(this, &LaunchWindow::rootPainted, limit);
    if (!self)
        co_return;
    if (shown)
        shown->removeEventFilter(this);
    hide();
}

void LaunchWindow::changeEvent(QEvent *event)
{
    // Only a theme put in force changes the application's palette: it replaces the device's.
    if (event->type() == QEvent::ApplicationPaletteChange)
        setPalette(QPalette());
    QWidget::changeEvent(event);
}

void LaunchWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_painted)
        return;
    m_painted = true;
    // The frame reaches the screen once this paint has returned.
    QTimer::singleShot(0, this, &LaunchWindow::painted);
}

bool LaunchWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only the root window is watched. Its frame is on screen once its paint has returned.
    if (event->type() == QEvent::Paint)
        QTimer::singleShot(0, this, &LaunchWindow::rootPainted);
    return QWidget::eventFilter(watched, event);
}
