/*
 * Builds a confirmation dialog's content and shows it modally through ModalHost, turning the
 * host's optional answer into a plain yes or no. Confirmation stacks a large title, a muted
 * explanation and a row of cancel and confirm buttons, and each button ends the dialog through
 * finish with false or true. confirm awaits that dialog and reads the lack of an answer as no.
 */
#include "core/ui/confirmation_dialog.h"

#include "core/theme/theme_properties.h"
#include "core/ui/form_button.h"
#include "core/ui/modal_content.h"
#include "core/ui/modal_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int padding = 24;
constexpr int titleGap = 16;
constexpr int actionsGap = 24;

// Plain text, so markup characters in a title or message show as typed; word wrap lets long text
// break over several lines.
QLabel *wrappingLabel(const QString &name, const QString &text, TextStyle style)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    ThemeProperties::setTextStyle(label, style);
    return label;
}

// The question and its two answers, cancel as a text button and confirm filled; cancel comes
// first in the tab order, so a hasty Enter does not confirm.
class Confirmation : public ModalContent
{
public:
    Confirmation(const QString &title, const QString &text, const QString &cancelLabel, const QString &confirmLabel)
    {
        setObjectName(QStringLiteral("confirmationDialog"));
        // The title is handed to the modal content and is also shown as the large heading label in
        // the column below.
        setTitle(title);

        QLabel *explanation = wrappingLabel(QStringLiteral("confirmationText"), text, TextStyle::BodyMedium);
        ThemeProperties::setThemeRole(explanation, "muted");
        auto *cancel = new FormButton(QStringLiteral("confirmationCancelButton"), FormButton::Look::Text);
        cancel->setLabel(cancelLabel);
        auto *confirm = new FormButton(QStringLiteral("confirmationConfirmButton"), FormButton::Look::Filled);
        confirm->setLabel(confirmLabel);
        // Beside cancel, not across the form.
        confirm->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(cancel, &QPushButton::clicked, this, [this] { finish(false); });
        connect(confirm, &QPushButton::clicked, this, [this] { finish(true); });

        auto *actions = new QHBoxLayout;
        // The stretch pushes both buttons to the right edge, with cancel left of confirm.
        actions->addStretch();
        actions->addWidget(cancel);
        actions->addWidget(confirm);

        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(padding, padding, padding, padding);
        // Zero spacing leaves titleGap and actionsGap as the only space between the rows.
        column->setSpacing(0);
        column->addWidget(wrappingLabel(QStringLiteral("confirmationTitle"), title, TextStyle::TitleLarge));
        column->addSpacing(titleGap);
        column->addWidget(explanation);
        column->addSpacing(actionsGap);
        column->addLayout(actions);
    }
};

} // namespace

QCoro::Task<bool> confirm(QWidget *opener, QString title, QString text, QString cancelLabel, QString confirmLabel)
{
    auto *content = new Confirmation(title, text, cancelLabel, confirmLabel);
    // An empty answer means the dialog ended without either button's finish, and counts as no, the
    // same as cancel.
    const std::optional<bool> answer = co_await ModalHost::showDialog(opener, content);
    co_return answer.value_or(false);
}
