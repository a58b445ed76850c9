#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>

class CodeField;
class ErrorBanner;
class LoadingButton;
class FormButton;
class QAbstractButton;

// The lower half of the two-factor dialogs: the code field, the error under it, the action
// and cancel. A code of at least six characters (after trimming) goes to the operation; a
// shorter one is refused before anything is sent. While the operation runs neither button can be pressed.
class TwoFactorCodeForm : public QWidget
{
    Q_OBJECT

public:
    using Operation = std::function<QCoro::Task<>(QString code)>;

    // fallback is the error shown for a failure that is not the service's refusal; codeLength
    // the most the field keeps.
    TwoFactorCodeForm(const QString &actionName, const QString &actionLabel, QString fallback, int codeLength,
                      Operation operation, QWidget *parent = nullptr);

    // The form comes up ready for the code to be typed.
    void focusCode();
    // What a dialog's Esc presses, where it cancels rather than dismisses.
    QAbstractButton *cancelButton() const;

signals:
    void succeeded();
    void cancelled();

private:
    QCoro::Task<> submit();

    CodeField *m_field;
    ErrorBanner *m_error;
    LoadingButton *m_action;
    FormButton *m_cancel;
    QString m_fallback;
    Operation m_operation;
};
