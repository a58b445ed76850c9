#include "platform/windows/uia_announcer.h"

#include "platform/windows/uia_notification.h"

#include <QString>
#include <QWidget>

namespace windows {

void announceThroughUiAutomation(QWidget *box, const QString &text)
{
    // The box has no handle of its own (asking for one would make it a native window); the
    // screen reader reads the event from its window's element.
    const auto window = reinterpret_cast<HWND>(box->window()->winId());
    // Where the event is missing nothing else would reach the screen reader either.
    raiseUiaNotification(window, text.toStdWString());
}

} // namespace windows
