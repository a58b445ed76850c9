#pragma once

#include "core/ui/translated_widget.h"
#include "features/profile/data/models/active_session.h"

#include <QCoroTask>
#include <QDateTime>

#include <functional>

class AppScope;
class ProfileSection;
class QToolButton;
class SessionsController;

// The devices the account is signed in on, as the sessions controller holds them: each with
// its address and when it was last seen, the current one marked; any other can be signed
// out with one press, all others at once after a confirmation. While a reload runs the list
// or error shown before stays.
class SessionsSection : public TranslatedWidget
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit SessionsSection(AppScope &scope, Clock now = QDateTime::currentDateTime, QWidget *parent = nullptr);

protected:
    void retranslate() override;

private:
    void showState();
    QWidget *createList(const QList<ActiveSession> &sessions);
    QCoro::Task<> revoke(ActiveSession session);
    void showRevoked(const QString &device);
    QCoro::Task<> revokeOthers(qsizetype others);
    QCoro::Task<bool> confirmRevokingOthers(qsizetype others);
    // Runs a revocation; its ApiException becomes a transient message after those showing.
    QCoro::Task<bool> revokeReporting(std::function<QCoro::Task<>()> revocation);

    SessionsController &m_sessions;
    Clock m_now;
    ProfileSection *m_section;
    QToolButton *m_refresh;
    QWidget *m_body = nullptr;
};
