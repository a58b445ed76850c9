/*
 * A push button that is either a text button, marked with the "text" variant for the stylesheet,
 * or a filled one fixed at 52 pixels high that stretches across the layout. setLabel keeps the
 * visible and accessible names equal.
 */
#include "core/ui/form_button.h"

#include "core/theme/theme_properties.h"

namespace {

// Filled buttons take the form's whole width at one height.
constexpr int filledHeight = 52;

} // namespace

FormButton::FormButton(const QString &name, Look look, QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    if (look == Look::Text) {
        ThemeProperties::setButtonVariant(this, "text");
    } else {
        setFixedHeight(filledHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void FormButton::setLabel(const QString &label)
{
    setText(label);
    setAccessibleName(label);
}
