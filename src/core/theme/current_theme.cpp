#include "core/theme/current_theme.h"

#include "core/theme/text_styles.h"
#include "core/theme/theme_qpalette.h"
#include "core/theme/theme_style_sheet.h"

#include <QApplication>

namespace {

AppTheme &themeInForce()
{
    static AppTheme theme = AppTheme::light();
    return theme;
}

// Fusion draws from the palette alone on every platform, so the themes look the same on each.
// Set once: with a stylesheet in force the application's style is a wrapper around it.
void useFusionAndBodyFont()
{
    static bool fusionSet = false;
    if (!fusionSet) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        fusionSet = true;
    }
    const QFont body = TextStyles::font(TextStyle::BodyMedium);
    if (QApplication::font() != body)
        QApplication::setFont(body);
}

} // namespace

const AppTheme &CurrentTheme::get()
{
    return themeInForce();
}

void CurrentTheme::apply(const AppTheme &theme)
{
    themeInForce() = theme;
    useFusionAndBodyFont();
    QApplication::setPalette(themeQPalette(theme));
    qApp->setStyleSheet(themeStyleSheet(theme));
}
