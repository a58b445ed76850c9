#pragma once

class QString;
class QWidget;

namespace windows {

// Has screen readers speak text, which box has just come to show, as a UI Automation
// notification of box's window: Qt's own bridge passes no notification on. Does nothing on a
// system without the event.
void announceThroughUiAutomation(QWidget *box, const QString &text);

} // namespace windows
