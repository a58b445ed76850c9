#pragma once

#include "features/auth/presentation/widgets/auth_shell.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class AppScope;
class AuthTextField;
class FormButton;
class LoadingButton;
class PromptLine;
class QStackedWidget;
class SignInCodeStep;

// The screen of "/login": e-mail and password, handed to AuthController::login. When the
// account asks for a two-factor code, a second step takes the form's place and sends the code
// with the same address and password. It does not navigate on success; the router leaves it
// once the user is signed in.
class LoginScreen : public AuthShell
{
    Q_OBJECT

public:
    explicit LoginScreen(AppScope &scope, QWidget *parent = nullptr);

    // Validates the form and signs in; a failure of the service shows as a transient message,
    // any other is passed on. Does nothing while a sign-in is running.
    QCoro::Task<> submit();

protected:
    void retranslate() override;

private:
    // The service's word when it refuses the code; none once signed in.
    QCoro::Task<std::optional<QString>> signInWithCode(QString code);
    void showCodeStep();
    void showCredentials();

    AppScope &m_scope;
    AuthTextField *m_email;
    AuthTextField *m_password;
    FormButton *m_forgotPassword;
    LoadingButton *m_login;
    PromptLine *m_register;
    QWidget *m_credentials;
    SignInCodeStep *m_codeStep;
    QStackedWidget *m_steps;
};
