#pragma once

#include <QObject>

class AuthController;
class QWidget;
class SessionCheck;

// Keeps a window in step with the session on the service: each time the window comes back to
// the front it has the session checked, and once the service has refused the session it tells
// the user, over the sign-in screen the router has gone to.
class SessionWatch : public QObject
{
    Q_OBJECT

public:
    // Watches window, which owns it.
    SessionWatch(QWidget &window, AuthController &auth, SessionCheck &check);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    SessionCheck &m_check;
};
