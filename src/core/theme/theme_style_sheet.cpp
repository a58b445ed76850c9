/*
 * Generates the application stylesheet from a theme. A fixed template's %name% placeholders are
 * filled with theme colours, derived tints and sizes; then the drop-down arrow rule for the
 * theme's brightness and one rule per text style are appended. css writes colours as rgba() text,
 * faded lowers a colour's alpha, and overlay blends one colour toward another. Widgets choose
 * their rules through the dynamic properties themeRole, variant, textStyle and hasError, matched
 * at polish time.
 */
#include "core/theme/theme_style_sheet.h"

#include "core/theme/text_styles.h"
#include "core/utils/asset_loader.h"

#include <QFontDatabase>
#include <QHash>
#include <QRegularExpression>

#include <array>

namespace {

// Qt style sheets take whole pixels for border widths: the 1.6 px focus border is drawn 2 px
// wide, and the padding gives up what the border gains so the text does not move.
constexpr int fieldPadding = 16;
// Padding plus border stays 16 px in both states, which is what restPadding and focusPadding
// compute below. At rest that is 15 + 1, and with focus 14 + 2.
constexpr int restBorder = 1;
constexpr int focusBorder = 2;
// One radius for cards, insets, notices, fields and filled buttons, through the %radius%
// placeholder.
constexpr int cornerRadius = 12;

// Writes all four channels as integers from 0 to 255, alpha included, so opaque white becomes
// rgba(255, 255, 255, 255).
QString css(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// A colour laid over another at some opacity, as Material's state layers are.
QString overlay(const QColor &base, const QColor &layer, qreal opacity)
{
    // The opacity is the blend fraction handed to lerp, so 0.08 shifts the base 8 % of the way
    // toward the layer.
    return css(lerp(base, layer, opacity));
}

// Multiplies the existing alpha instead of replacing it. An opaque colour at 0.12 gets alpha about
// 31, while one already at half alpha gets about 15.
QString faded(QColor color, qreal opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return css(color);
}

// Replaces every %name% of the template by its value.
QString fillIn(const QString &sheetTemplate, const QHash<QString, QString> &values)
{
    // Static, so the pattern is compiled once. Only word characters may sit between the percent
    // signs, so a lone % or %% in the template is copied as written.
    static const QRegularExpression placeholder(QStringLiteral("%(\\w+)%"));
    QString sheet;
    qsizetype copiedUpTo = 0;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(sheetTemplate)) {
        // Copies the text between the previous placeholder and this one; copiedUpTo then moves
        // past the placeholder.
        sheet += QStringView(sheetTemplate).sliced(copiedUpTo, match.capturedStart() - copiedUpTo);
        // Debug builds stop on a name missing from values. Otherwise QHash::value returns an empty
        // string, and the placeholder simply vanishes.
        Q_ASSERT_X(values.contains(match.captured(1)), "themeStyleSheet", "unknown stylesheet value");
        sheet += values.value(match.captured(1));
        copiedUpTo = match.capturedEnd();
    }
    // Copies the tail after the last placeholder, or the whole template when it has none.
    sheet += QStringView(sheetTemplate).sliced(copiedUpTo);
    return sheet;
}

// Style sheets cannot draw an arrow, so the drop-down arrow is an image shipped per brightness;
// without the assets the list has no arrow but works the same.
QString comboArrowRule(Brightness brightness)
{
    // Both paths are located once, on the first call, and kept for the process. An asset that
    // appears later is not picked up.
    static const auto arrows = [] {
        const AssetLoader assets;
        return std::array{assets.locate(QStringLiteral("assets/icons/arrow_drop_down_light.png")),
                          assets.locate(QStringLiteral("assets/icons/arrow_drop_down_dark.png"))};
    }();
    // Index 0 holds the light asset and 1 the dark one, following the array's order.
    const std::optional<QString> &arrow = arrows[brightness == Brightness::Light ? 0 : 1];
    if (!arrow)
        return {};
    // The located path goes inside url("..."), and the arrow is sized to the 20 px drop-down set
    // in the template.
    return QStringLiteral("QComboBox::down-arrow { image: url(\"%1\"); width: 20px; height: 20px; }\n").arg(*arrow);
}

// Builds one attribute rule per style from TextStyles::font, so the sheet and self-painted text
// share one table. For example: *[textStyle="bodyMedium"] { font-family: "Plus Jakarta Sans";
// font-size: 14px; font-weight: 400; }.
QString textStyleRules()
{
    QString rules;
    for (const TextStyle style : TextStyles::all()) {
        const QFont font = TextStyles::font(style);
        // pixelSize is read back as TextStyles::font set it; a font sized in points would report
        // -1 here.
        rules += QStringLiteral("*[textStyle=\"%1\"] { font-family: \"%2\"; font-size: %3px; font-weight: %4; }\n")
                     .arg(TextStyles::name(style), font.family())
                     .arg(font.pixelSize())
                     .arg(int(font.weight()));
    }
    return rules;
}

} // namespace

// Rebuilt on every call from the theme. Only the arrow paths and the placeholder pattern are
// cached between calls.
QString themeStyleSheet(const AppTheme &theme)
{
    const AppPalette &p = theme.palette;
    const ColorScheme &s = theme.scheme;

    // The focus rules swap in the wider border and the smaller padding together. The hasError
    // rules after them recolour the border and keep the focus widths, and the pageText and
    // secretKey roles drop the field's box in both states.
    const QString sheetTemplate = QStringLiteral(R"(
QDialog { background-color: %surface%; }
QFrame[themeRole="card"] { background-color: %surface%; border: 1px solid %border%; border-radius: %radius%px; }
QFrame[themeRole="inset"] { background-color: %background%; border: 1px solid %border%; border-radius: %radius%px; }
QWidget[themeRole="titleBar"], QToolBar { background-color: %background%; color: %textPrimary%; border: none; }
QLabel[themeRole="muted"] { color: %textMuted%; }
QLabel[themeRole="danger"] { color: %danger%; }
QLabel[themeRole="error"] { color: %errorRed%; }
QLabel[themeRole="neutral"] { color: %neutralGrey%; }
QLabel[themeRole="keyCaption"] { color: %neutralGrey%; font-size: 13px; }
QLabel[themeRole="qrText"] { color: %qrText%; }
QLabel[themeRole="badge"] { color: %brandIndigo%; background-color: %brandBadgeFill%; border-radius: 6px; padding: 2px 8px; font-size: 11px; font-weight: 600; }
QFrame[themeRole="brandNotice"] { background-color: %brandNoticeFill%; border-radius: %radius%px; }
QWidget[themeRole="transientMessage"] { background-color: %inverseSurface%; border-radius: 8px; }
QWidget[themeRole="transientMessage"] QLabel { color: %onInverseSurface%; }
QFrame[frameShape="4"], QFrame[frameShape="5"] { background-color: %border%; border: none; min-height: 1px; max-height: 1px; }
QFrame[frameShape="5"] { min-height: 0; max-height: 16777215px; min-width: 1px; max-width: 1px; }

QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QComboBox {
    background-color: %fieldFill%; color: %textPrimary%;
    border: %restBorder%px solid %border%; border-radius: %radius%px; padding: %restPadding%px;
    selection-background-color: %primaryContainer%; selection-color: %onPrimaryContainer%;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QComboBox:focus {
    border: %focusBorder%px solid %primary%; padding: %focusPadding%px;
}
*[hasError="true"] { border-color: %danger%; }
*[hasError="true"]:focus { border: %focusBorder%px solid %danger%; padding: %focusPadding%px; }
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QSpinBox:disabled, QComboBox:disabled {
    color: %disabledText%; border-color: %disabledFill%; background-color: %disabledFill%;
}
QTextEdit[themeRole="pageText"], QTextEdit[themeRole="pageText"]:focus,
QTextEdit[themeRole="secretKey"], QTextEdit[themeRole="secretKey"]:focus { background: transparent; border: none; padding: 0; }
QTextEdit[themeRole="secretKey"] { font-family: "%fixedFamily%"; font-size: %fixedSize%; font-weight: 600; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 20px; border: none; }
QComboBox QAbstractItemView {
    background-color: %surface%; color: %textPrimary%; border: 1px solid %border%; border-radius: 12px; padding: 4px; outline: none;
    selection-background-color: %secondaryContainer%; selection-color: %onSecondaryContainer%;
}
QComboBox[themeRole="rowChoice"] { background-color: transparent; border: none; border-radius: 8px; padding: 6px 4px 6px 10px; }
QComboBox[themeRole="rowChoice"]:hover { background-color: %textTint%; }
QComboBox[themeRole="rowChoice"]:focus { border: %focusBorder%px solid %primary%; padding: 4px 2px 4px 8px; }

QPushButton {
    background-color: %primary%; color: %onFilledButton%; border: none; border-radius: %radius%px;
    padding: 12px 24px; font-family: "%bodyFamily%"; font-size: 16px; font-weight: 600;
}
QPushButton:hover { background-color: %primaryHover%; }
QPushButton:pressed { background-color: %primaryPressed%; }
QPushButton:disabled { background-color: %disabledFill%; color: %disabledText%; }
QPushButton[variant="text"], QPushButton[variant="outlined"] { background-color: transparent; color: %primary%; padding: 10px 12px; }
QPushButton[variant="outlined"] { border: 1px solid %border%; padding: 10px 24px; }
QPushButton[variant="text"]:hover, QPushButton[variant="outlined"]:hover { background-color: %primaryTint%; }
QPushButton[variant="text"]:pressed, QPushButton[variant="outlined"]:pressed { background-color: %primaryPressedTint%; }
QPushButton[variant="text"]:disabled, QPushButton[variant="outlined"]:disabled { background-color: transparent; color: %disabledText%; }
QPushButton[themeRole="error"] { color: %errorRed%; }

QToolButton { background-color: transparent; color: %textMuted%; border: none; border-radius: 20px; padding: 8px; }
QToolButton:hover { background-color: %textTint%; }
QToolButton:pressed { background-color: %textPressedTint%; }

QCheckBox, QRadioButton { spacing: 8px; }
QMenu { background-color: %surface%; color: %textPrimary%; border: 1px solid %border%; padding: 6px; }
QMenu::item { padding: 8px 16px; border-radius: 8px; }
QMenu::item:selected { background-color: %secondaryContainer%; color: %onSecondaryContainer%; }
QMenu::separator { height: 1px; background: %border%; margin: 6px 0; }
QToolTip { background-color: %inverseSurface%; color: %onInverseSurface%; border: none; padding: 6px 10px; }
QProgressBar { background-color: %surfaceVariant%; border: none; border-radius: 2px; max-height: 4px; }
QProgressBar::chunk { background-color: %primary%; border-radius: 2px; }
QScrollArea { background: transparent; border: none; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle { background-color: %outlineVariant%; border-radius: 3px; margin: 2px; }
QScrollBar::handle:hover { background-color: %outline%; }
QScrollBar::handle:vertical { min-height: 32px; }
QScrollBar::handle:horizontal { min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
)");

    // The system's fixed-width face, for texts typed by hand letter by letter (a secret key).
    const QFont fixedFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Every placeholder in the template needs a key here; an extra key does no harm, because
    // fillIn looks up only names it finds. Hover and pressed fills overlay onFilledButton on
    // primary at 8 % and 12 %. Tints fade primary or text to the same figures, and disabled text
    // and fill use 38 % and 12 %, as in the palette's disabled group. fixedSize uses points when
    // the system's fixed font has a point size and its pixel size otherwise, since QFont reports
    // -1 for the unit it was not set in.
    const QHash<QString, QString> values{
        {QStringLiteral("primary"), css(p.primary)},
        {QStringLiteral("background"), css(p.background)},
        {QStringLiteral("surface"), css(p.surface)},
        {QStringLiteral("border"), css(p.border)},
        {QStringLiteral("textPrimary"), css(p.textPrimary)},
        {QStringLiteral("textMuted"), css(p.textMuted)},
        {QStringLiteral("danger"), css(p.danger)},
        {QStringLiteral("fieldFill"), css(theme.fieldFill)},
        {QStringLiteral("onFilledButton"), css(theme.onFilledButton)},
        {QStringLiteral("errorRed"), css(theme.errorRed)},
        {QStringLiteral("neutralGrey"), css(theme.neutralGrey)},
        {QStringLiteral("qrText"), css(theme.qrText)},
        {QStringLiteral("brandIndigo"), css(theme.brandIndigo)},
        {QStringLiteral("brandBadgeFill"), faded(theme.brandIndigo, 0.12)},
        {QStringLiteral("brandNoticeFill"), faded(theme.brandIndigo, 0.08)},
        {QStringLiteral("primaryContainer"), css(s.primaryContainer)},
        {QStringLiteral("onPrimaryContainer"), css(s.onPrimaryContainer)},
        {QStringLiteral("secondaryContainer"), css(s.secondaryContainer)},
        {QStringLiteral("onSecondaryContainer"), css(s.onSecondaryContainer)},
        {QStringLiteral("surfaceVariant"), css(s.surfaceVariant)},
        {QStringLiteral("outline"), css(s.outline)},
        {QStringLiteral("outlineVariant"), css(s.outlineVariant)},
        {QStringLiteral("inverseSurface"), css(s.inverseSurface)},
        {QStringLiteral("onInverseSurface"), css(s.onInverseSurface)},
        {QStringLiteral("primaryHover"), overlay(p.primary, theme.onFilledButton, 0.08)},
        {QStringLiteral("primaryPressed"), overlay(p.primary, theme.onFilledButton, 0.12)},
        {QStringLiteral("primaryTint"), faded(p.primary, 0.08)},
        {QStringLiteral("primaryPressedTint"), faded(p.primary, 0.12)},
        {QStringLiteral("textTint"), faded(p.textPrimary, 0.08)},
        {QStringLiteral("textPressedTint"), faded(p.textPrimary, 0.12)},
        {QStringLiteral("disabledText"), faded(p.textPrimary, 0.38)},
        {QStringLiteral("disabledFill"), faded(p.textPrimary, 0.12)},
        {QStringLiteral("bodyFamily"), TextStyles::bodyFamily()},
        {QStringLiteral("fixedFamily"), fixedFont.family()},
        {QStringLiteral("fixedSize"),
         fixedFont.pointSizeF() > 0 ? QStringLiteral("%1pt").arg(fixedFont.pointSizeF())
                                    : QStringLiteral("%1px").arg(fixedFont.pixelSize())},
        {QStringLiteral("radius"), QString::number(cornerRadius)},
        {QStringLiteral("restBorder"), QString::number(restBorder)},
        {QStringLiteral("focusBorder"), QString::number(focusBorder)},
        {QStringLiteral("restPadding"), QString::number(fieldPadding - restBorder)},
        {QStringLiteral("focusPadding"), QString::number(fieldPadding - focusBorder)},
    };
    // The arrow and text-style rules are appended after substitution, so fillIn never scans the
    // asset path or the family names for placeholders.
    return fillIn(sheetTemplate, values) + comboArrowRule(theme.brightness) + textStyleRules();
}
