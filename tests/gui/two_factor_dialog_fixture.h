#pragma once

#include "features/profile/application/profile_controller.h"
#include "gui_fixture.h"
#include "stub_http_server.h"

#include <QJsonObject>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <optional>

enum class Dialog { Setup, Disable, NewCodes };

extern const QString secret;
extern const QString setupLink;

// The service's answer to a setup request: the secret and its link.
StubHttpServer::Reply setupReply();
// The service's answer handing out the codes.
StubHttpServer::Reply codesReply(const QStringList &codes);

// The two-factor dialogs over a window signed in against the scripted service, opened from a
// button of their own.
class TwoFactorDialogFixture : public GuiFixture
{
public:
    // With more members of the user record, such as a count of recovery codes.
    void signIn(bool twoFactor, const QJsonObject &more = {});

    ProfileController &profile() const;
    QCoro::Task<std::optional<bool>> open(Dialog dialog);
    // The setup dialog past its request, its form on show.
    void openSetupForm(QCoro::Task<std::optional<bool>> &opened);

    bool shows(const QString &name) const;
    // The message of the banner on show; empty when none is.
    QString error() const;

    void enterCode(const QString &code);
    void click(const QString &name);
    // The dialog's entrance has ended.
    void settle();

    QPushButton *opener = nullptr;
};
