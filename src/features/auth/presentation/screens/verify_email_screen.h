#pragma once

#include "features/auth/presentation/widgets/auth_shell.h"

class AddressNotice;
class AppScope;
class FormButton;

// The screen of "/verify-email", shown after a registration: asks the user to confirm the
// address the service wrote to, and leads back to sign-in.
class VerifyEmailScreen : public AuthShell
{
    Q_OBJECT

public:
    // email arrives decoded; an empty one shows a general text in its place.
    VerifyEmailScreen(AppScope &scope, QString email, QWidget *parent = nullptr);

protected:
    void retranslate() override;

private:

    QString m_email;
    AddressNotice *m_notice;
    FormButton *m_continue;
    FormButton *m_resend;
};
