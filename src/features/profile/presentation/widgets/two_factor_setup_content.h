#pragma once

#include "features/profile/presentation/widgets/two_factor_dialog_shell.h"

#include <QCoroTask>

class AppScope;
class TwoFactorSetup;

// Turning two-factor authentication on: starts a setup at the service as soon as it is made,
// shows the secret as a QR code and as a key, takes the first code from the authenticator app
// and then shows the recovery codes until the user is done with them (true). Cancel, also
// while loading or after a failed start, gives false; so does Esc wherever cancel could be
// pressed. Once the codes are shown the feature is on, and only done closes the dialog.
class TwoFactorSetupContent : public TwoFactorDialogShell
{
    Q_OBJECT

public:
    explicit TwoFactorSetupContent(AppScope &scope, QWidget *parent = nullptr);

private:
    QCoro::Task<> load();
    // Shows the recovery codes that turning the feature on gives.
    QCoro::Task<> enable(QString code);
    // A state without a form of its own, with a cancel button under it.
    void showWithCancel(QWidget *state);
    void showForm(const TwoFactorSetup &setup);

    AppScope &m_scope;
};
