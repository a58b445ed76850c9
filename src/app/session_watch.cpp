#include "app/session_watch.h"

#include "core/localization/app_localizations.h"
#include "core/ui/transient_message_host.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/session_check.h"

#include <QEvent>
#include <QWidget>

SessionWatch::SessionWatch(QWidget &window, AuthController &auth, SessionCheck &check)
    : QObject(&window)
    , m_window(window)
    , m_check(check)
{
    window.installEventFilter(this);
    // Queued, so that the notice comes after whatever the screens just left say about the
    // refused request, and stays.
    connect(
        &auth, &AuthController::signedOutByService, this,
        [this] {
            TransientMessageHost::of(&m_window)->showReplacing(AppLocalizations::of().t(u"auth.signedOutElsewhere"));
        },
        Qt::QueuedConnection);
}

bool SessionWatch::eventFilter(QObject *watched, QEvent *event)
{
    // The window becomes active when the user comes back to it from another application too.
    if (watched == &m_window && event->type() == QEvent::WindowActivate)
        m_check.runIfDue();
    return QObject::eventFilter(watched, event);
}
