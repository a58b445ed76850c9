#pragma once

#include "features/auth/presentation/widgets/auth_shell.h"

#include <QCoroTask>

class AppScope;
class AuthTextField;
class FormButton;
class LoadingButton;
class PromptLine;

// The screen of "/login": e-mail and password, handed to AuthController::login. It does not
// navigate on success; the router leaves it once the user is signed in.
class LoginScreen : public AuthShell
{
    Q_OBJECT

public:
    explicit LoginScreen(AppScope &scope, QWidget *parent = nullptr);

    // Validates the form and signs in; a failure of the service shows as a transient message.
    // Does nothing while a sign-in is running.
    QCoro::Task<> submit();

protected:
    void retranslate() override;

private:

    AppScope &m_scope;
    AuthTextField *m_email;
    AuthTextField *m_password;
    FormButton *m_forgotPassword;
    LoadingButton *m_login;
    PromptLine *m_register;
};
