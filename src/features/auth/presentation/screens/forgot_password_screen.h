#pragma once

#include "features/auth/presentation/widgets/auth_shell.h"

#include <QCoroTask>

class AddressNotice;
class AppScope;
class AuthTextField;
class FormButton;
class LoadingButton;

// The screen of "/forgot-password": asks the service to send a password-reset message to an
// address, then confirms that it went out. The confirmation stays for the life of the screen.
class ForgotPasswordScreen : public AuthShell
{
    Q_OBJECT

public:
    explicit ForgotPasswordScreen(AppScope &scope, QWidget *parent = nullptr);

    // Validates the address and sends the request; a failure of the service shows as a
    // transient message, any other is passed on. Does nothing while a request is running.
    QCoro::Task<> submit();

    bool isSent() const { return m_sent; }

protected:
    void retranslate() override;

private:
    void showSent(const QString &address);
    QWidget *buildForm();
    QWidget *buildConfirmation();

    AppScope &m_scope;
    AuthTextField *m_email;
    LoadingButton *m_send;
    FormButton *m_back;
    AddressNotice *m_sentNotice;
    FormButton *m_sentBack;
    QWidget *m_form;
    QWidget *m_confirmation;
    bool m_sent = false;
};
