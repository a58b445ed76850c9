#pragma once

#include <QWidget>

class FormButton;
class QLabel;

// A centred line at the foot of a form: a muted question and a text button that answers it
// ("No account yet?" "Register").
class PromptLine : public QWidget
{
    Q_OBJECT

public:
    // buttonName is the objectName of the button.
    explicit PromptLine(const QString &buttonName, QWidget *parent = nullptr);

    void setTexts(const QString &prompt, const QString &action);
    FormButton *button() const { return m_button; }

private:
    QLabel *m_prompt;
    FormButton *m_button;
};
