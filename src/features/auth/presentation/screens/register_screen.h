#pragma once

#include "features/auth/presentation/widgets/auth_shell.h"

#include <QCoroTask>

class AppScope;
class AuthTextField;
class LoadingButton;
class PromptLine;

// The screen of "/register": name, e-mail and the password twice, handed to
// AuthController::registerAccount. Registration does not sign in: on success the screen goes
// to the verification screen with the address in the location.
class RegisterScreen : public AuthShell
{
    Q_OBJECT

public:
    explicit RegisterScreen(AppScope &scope, QWidget *parent = nullptr);

    // Validates the form and registers; a failure of the service shows as a transient message,
    // or under the fields it names, any other is passed on. Does nothing while a registration is
    // running.
    QCoro::Task<> submit();

    // "/verify-email?email=" and the address encoded as a URI component, "@" and "+" included.
    static QString verificationLocation(const QString &email);

protected:
    void retranslate() override;

private:

    AppScope &m_scope;
    AuthTextField *m_fullName;
    AuthTextField *m_email;
    AuthTextField *m_password;
    AuthTextField *m_confirmation;
    LoadingButton *m_register;
    PromptLine *m_login;
};
