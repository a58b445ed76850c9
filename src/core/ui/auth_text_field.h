#pragma once

#include "core/ui/form_submission.h"
#include "core/ui/icons.h"
#include "core/ui/translated_widget.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

// A labelled text field of the signed-out forms and the profile sheets: the label above, the
// field with an icon at its start (and, for secrets, a reveal toggle at its end), and the
// validator's message under it. The message changes only when validate() runs, or when the
// form shows a message of the service's for the field.
class AuthTextField : public TranslatedWidget
{
    Q_OBJECT

public:
    // A message to show, or nothing when the text is acceptable.
    using Validator = std::function<std::optional<QString>(const QString &)>;

    enum class InputKind { Text, Email };

    // name becomes the objectName of the field and, with a suffix, of its parts: name + "Input"
    // for the line edit, + "Reveal" for the reveal toggle and + "Error" for the message.
    AuthTextField(const QString &name, Icon icon, QWidget *parent = nullptr);

    // Also the accessible name of the line edit.
    void setLabel(const QString &label);
    void setHint(const QString &hint);
    void setInputKind(InputKind kind);
    // A secret is hidden and gets a reveal toggle.
    void setSecret(bool secret);
    void setValidator(Validator validator);
    // Enter moves the focus to next; without one, Enter emits submitted().
    void setNextField(AuthTextField *next);

    QString text() const;
    // For forms that start from a current value, such as the profile's edit sheets.
    void setText(const QString &text);
    bool isObscured() const;

    // Runs the validator and shows its message, or clears the one shown. True when valid.
    bool validate();

    // Validates every field, not stopping at the first invalid one, so all messages show.
    static bool validateAll(std::initializer_list<AuthTextField *> fields);

    // Shows a message from elsewhere in the validator's place, such as the service's refusal
    // of the value, worded as it came: a change of language leaves it alone.
    void showMessage(const QString &message);
    // The field as the request member it is sent as, for a refusal that names the member.
    RequestField sentAs(const QString &member);

signals:
    void submitted();

protected:
    void retranslate() override;

private:
    void toggleObscured();
    void nameReveal();
    void showError(const std::optional<QString> &message);

    QLabel *m_label;
    QLineEdit *m_input;
    QToolButton *m_reveal;
    QLabel *m_error;
    Validator m_validator;
    AuthTextField *m_next = nullptr;
    bool m_showsOutsideMessage = false;
};
