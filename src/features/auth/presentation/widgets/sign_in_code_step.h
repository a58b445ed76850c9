#pragma once

#include "core/ui/translated_widget.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class CodeField;
class ErrorBanner;
class FormButton;
class LoadingButton;
class QLabel;

// The second step of signing in to an account with two-factor authentication: the code from
// the authenticator app, or a recovery code in its place. The address and password stay with
// the first step; the operation sends them with the code and gives the service's word when it
// refuses the code. A refused code shows under the field and the step stays.
class SignInCodeStep : public TranslatedWidget
{
    Q_OBJECT

public:
    using Operation = std::function<QCoro::Task<std::optional<QString>>(QString code)>;

    explicit SignInCodeStep(Operation signIn, QWidget *parent = nullptr);

    // Empties both codes and the error and asks for the authenticator code again.
    void restart();
    // The field the user types into now.
    CodeField *activeField() const;

    // Checks the code and signs in; does nothing while a sign-in is running.
    QCoro::Task<> submit();

signals:
    void backRequested();

protected:
    void retranslate() override;

private:
    void useRecoveryCode(bool recovery);
    void setBusy(bool busy);

    Operation m_signIn;
    QLabel *m_info;
    CodeField *m_oneTimeCode;
    CodeField *m_recoveryCode;
    ErrorBanner *m_error;
    FormButton *m_switchCode;
    LoadingButton *m_signInButton;
    FormButton *m_back;
    bool m_recovery = false;
};
