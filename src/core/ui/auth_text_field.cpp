/*
 * Builds the field as a column of label, line edit and message label, with the leading icon and
 * the reveal toggle laid out inside the line edit itself, so the line edit's text margins must
 * leave room for both. The setters forward to the line edit. setSecret and toggleObscured both end
 * in nameReveal, which keeps the toggle's icon, accessible name and tool tip in step with the echo
 * mode. validate and showMessage both go through showError, which sets the message's text,
 * visibility, accessible description and error look together. m_showsOutsideMessage records
 * whether the message came from outside, so retranslate reruns only the validator's own message.
 */
#include "core/ui/auth_text_field.h"

#include "core/localization/app_localizations.h"
#include "core/theme/theme_properties.h"
#include "core/ui/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int labelGap = 8;
constexpr int messageGap = 6;
constexpr int iconSize = 20;
// The field's own padding, which the icons line up with.
constexpr int fieldPadding = 16;
// The start text margin, iconSize + iconTextGap = 32, clears the 20-pixel icon, which starts at
// the same padding as the text, and leaves this 12-pixel gap.
constexpr int iconTextGap = 12;
// The inner layout's end margin, so the toggle sits 6 pixels in from the field's end.
constexpr int revealInset = 6;
// Room the reveal toggle takes from the end of the text.
constexpr int revealTextMargin = 24;

} // namespace

// The reveal toggle is a child of the line edit, not of this widget, so it is drawn inside the
// field.
AuthTextField::AuthTextField(const QString &name, Icon icon, QWidget *parent)
    : TranslatedWidget(parent)
    , m_label(new QLabel(this))
    , m_input(new QLineEdit(this))
    , m_reveal(new QToolButton(m_input))
    , m_error(new QLabel(this))
{
    setObjectName(name);
    m_input->setObjectName(name + QStringLiteral("Input"));
    m_reveal->setObjectName(name + QStringLiteral("Reveal"));
    m_error->setObjectName(name + QStringLiteral("Error"));

    m_label->setFont(TextStyles::font(TextStyle::LabelLarge, QFont::DemiBold));
    // The label's mnemonic moves the focus to the line edit.
    m_label->setBuddy(m_input);
    // Focusing the field focuses its line edit.
    setFocusProxy(m_input);

    ThemeProperties::setTextStyle(m_input, TextStyle::BodyLarge);

    // A picture, not a control; the label says what the field is for.
    auto *leading = new IconView(Icons::icon(icon), iconSize, m_input);

    m_reveal->setIconSize({iconSize, iconSize});
    m_reveal->setCursor(Qt::PointingHandCursor);
    // Hidden until setSecret(true).
    m_reveal->hide();

    // This layout only places the icon and the toggle over the line edit; the text is kept clear
    // of them by setTextMargins, not by the layout.
    auto *inside = new QHBoxLayout(m_input);
    inside->setContentsMargins(fieldPadding, 0, revealInset, 0);
    inside->setSpacing(0);
    inside->addWidget(leading);
    inside->addStretch();
    inside->addWidget(m_reveal);

    ThemeProperties::setTextStyle(m_error, TextStyle::BodySmall);
    ThemeProperties::setThemeRole(m_error, "danger");
    m_error->setWordWrap(true);
    // The gap above the message is part of the message label, so it goes away when the label is
    // hidden.
    m_error->setContentsMargins(0, messageGap, 0, 0);
    m_error->hide();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_label);
    column->addSpacing(labelGap);
    column->addWidget(m_input);
    column->addWidget(m_error);

    // No room is kept at the end yet; setSecret recomputes both margins.
    m_input->setTextMargins(iconSize + iconTextGap, 0, 0, 0);
    connect(m_reveal, &QToolButton::clicked, this, &AuthTextField::toggleObscured);
    connect(m_input, &QLineEdit::returnPressed, this, [this] {
        if (m_next)
            m_next->m_input->setFocus(Qt::TabFocusReason);
        else
            emit submitted();
    });
    // Run once here so the toggle has its icon and name before it is first shown.
    retranslate();
}

void AuthTextField::setLabel(const QString &label)
{
    m_label->setText(label);
    m_input->setAccessibleName(label);
    // The toggle's name includes the label text, so it must be rebuilt after the label changes.
    nameReveal();
}

void AuthTextField::setHint(const QString &hint)
{
    m_input->setPlaceholderText(hint);
}

void AuthTextField::setInputKind(InputKind kind)
{
    m_input->setInputMethodHints(kind == InputKind::Email
                                     ? Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText
                                     : Qt::ImhNone);
}

void AuthTextField::setSecret(bool secret)
{
    m_input->setEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    // 24 pixels at the end keep the text from running under the toggle.
    m_input->setTextMargins(iconSize + iconTextGap, 0, secret ? revealTextMargin : 0, 0);
    m_reveal->setVisible(secret);
    nameReveal();
}

void AuthTextField::setValidator(Validator validator)
{
    m_validator = std::move(validator);
}

void AuthTextField::setNextField(AuthTextField *next)
{
    m_next = next;
}

QString AuthTextField::text() const
{
    return m_input->text();
}

void AuthTextField::setText(const QString &text)
{
    m_input->setText(text);
}

bool AuthTextField::isObscured() const
{
    return m_input->echoMode() == QLineEdit::Password;
}

bool AuthTextField::validate()
{
    // Without a validator every text is valid, and any message on show is cleared.
    const std::optional<QString> message = m_validator ? m_validator(text()) : std::nullopt;
    showError(message);
    return !message;
}

bool AuthTextField::validateAll(std::initializer_list<AuthTextField *> fields)
{
    bool allValid = true;
    // validate() comes first, so the && cannot skip the later fields once one has failed.
    for (AuthTextField *field : fields)
        allValid = field->validate() && allValid;
    return allValid;
}

void AuthTextField::showMessage(const QString &message)
{
    showError(message);
    // Set after showError, which clears the flag.
    m_showsOutsideMessage = true;
}

RequestField AuthTextField::sentAs(const QString &member)
{
    // The callback may outlive the field; the QPointer makes it do nothing once the field is gone.
    return {.member = member, .field = this, .showMessage = [field = QPointer(this)](const QString &message) {
                if (field)
                    field->showMessage(message);
            }};
}

void AuthTextField::toggleObscured()
{
    m_input->setEchoMode(isObscured() ? QLineEdit::Normal : QLineEdit::Password);
    nameReveal();
}

void AuthTextField::nameReveal()
{
    // The toggle shows what pressing it leads to: an open eye reveals, a crossed eye hides. Its
    // name says which field, as a form may have several secrets.
    const bool obscured = isObscured();
    m_reveal->setIcon(Icons::icon(obscured ? Icon::Visibility : Icon::VisibilityOff));
    const QString action = AppLocalizations::of().format(obscured ? u"auth.showField" : u"auth.hideField",
                                                         {{QStringLiteral("label"), m_label->text()}});
    m_reveal->setAccessibleName(action);
    m_reveal->setToolTip(action);
}

void AuthTextField::retranslate()
{
    nameReveal();
    // The validator's message on show is in the old language until the check runs again.
    if (!m_error->isHidden() && !m_showsOutsideMessage)
        validate();
}

void AuthTextField::showError(const std::optional<QString> &message)
{
    // Cleared here, so every message counts as the validator's unless showMessage sets the flag
    // afterwards.
    m_showsOutsideMessage = false;
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
    // Screen readers read the description with the field, so the message is heard on focus.
    m_input->setAccessibleDescription(message.value_or(QString()));
    ThemeProperties::setHasError(m_input, message.has_value());
}
