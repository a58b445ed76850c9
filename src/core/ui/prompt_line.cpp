/*
 * Lays out a muted prompt label and a text FormButton side by side, centred in the row; setTexts()
 * fills both.
 */
#include "core/ui/prompt_line.h"

#include "core/theme/theme_properties.h"
#include "core/ui/form_button.h"

#include <QHBoxLayout>
#include <QLabel>

PromptLine::PromptLine(const QString &buttonName, QWidget *parent)
    : QWidget(parent)
    , m_prompt(new QLabel(this))
    , m_button(new FormButton(buttonName, FormButton::Look::Text, this))
{
    ThemeProperties::setThemeRole(m_prompt, "muted");
    ThemeProperties::setTextStyle(m_prompt, TextStyle::BodyMedium);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Equal stretches on both sides centre the pair, and zero spacing keeps the prompt right
    // against the button.
    row->addStretch();
    row->addWidget(m_prompt);
    row->addWidget(m_button);
    row->addStretch();
}

void PromptLine::setTexts(const QString &prompt, const QString &action)
{
    m_prompt->setText(prompt);
    m_button->setLabel(action);
}
