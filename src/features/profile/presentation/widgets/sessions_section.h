#pragma once

#include "core/ui/translated_widget.h"
#include "features/profile/data/models/active_session.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>

class AppScope;
class BusyIconButton;
class ProfileSection;
class QToolButton;
class SessionsController;

// The devices the account is signed in on, as the sessions controller holds them: each with
// its address and when it was last seen, the current one marked; any other can be signed
// out with one press, all others at once after a confirmation. While a reload runs the list
// or error shown before stays. A device's button is busy while its sign-out runs, and a new
// list waits while a button in the rows is held down.
class SessionsSection : public TranslatedWidget
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit SessionsSection(AppScope &scope, Clock now = QDateTime::currentDateTime, QWidget *parent = nullptr);

protected:
    void retranslate() override;
    // Watches a pressed button until it is let go.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showState();
    // True while a button in the rows is held down; showState() runs again once it is let go.
    bool waitsForThePressedButton();
    QWidget *createList(const QList<ActiveSession> &sessions);
    QCoro::Task<> revoke(ActiveSession session);
    void setRevoking(const QString &id, bool revoking);
    void showRevoked(const QString &device);
    QCoro::Task<> revokeOthers(qsizetype others);
    QCoro::Task<bool> confirmRevokingOthers(qsizetype others);
    // Runs a revocation; a failure worded for the user becomes a transient message after those
    // showing, any other is passed on.
    QCoro::Task<bool> revokeReporting(std::function<QCoro::Task<>()> revocation);

    SessionsController &m_sessions;
    Clock m_now;
    ProfileSection *m_section;
    QToolButton *m_refresh;
    QWidget *m_body = nullptr;
    // The devices whose sign-out runs, and the buttons of the rows shown, by session id.
    QSet<QString> m_revoking;
    QHash<QString, QPointer<BusyIconButton>> m_revokeButtons;
};
