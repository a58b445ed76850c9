/*
 * Sets the stylesheet's dynamic properties on widgets. Each setter goes through setAndRepolish,
 * which re-polishes only when the value differs, so repeating a call with the same value costs no
 * restyle or repaint.
 */
#include "core/theme/theme_properties.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace {

void setAndRepolish(QWidget *widget, const char *property, const QVariant &value)
{
    if (widget->property(property) == value)
        return;
    widget->setProperty(property, value);
    // Style sheets match properties when a widget is polished, not when a property changes.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace

namespace ThemeProperties {

void setThemeRole(QWidget *widget, const char *role)
{
    setAndRepolish(widget, themeRole, QString::fromLatin1(role));
}

void setButtonVariant(QWidget *widget, const char *variant)
{
    setAndRepolish(widget, buttonVariant, QString::fromLatin1(variant));
}

void setTextStyle(QWidget *widget, TextStyle style)
{
    // Stores the style's name, such as "titleLarge", which the generated textStyle rules select
    // on.
    setAndRepolish(widget, textStyle, TextStyles::name(style));
}

void setHasError(QWidget *widget, bool inError)
{
    setAndRepolish(widget, hasError, inError);
}

} // namespace ThemeProperties
