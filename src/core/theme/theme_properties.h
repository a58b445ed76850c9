#pragma once

#include "core/theme/text_styles.h"

class QWidget;

// The dynamic properties through which a widget asks the generated stylesheet for a look.
// Changing one on a widget that is already shown needs a re-polish, which the setters do.
namespace ThemeProperties {

// "themeRole": what a container or label is.
//   "card"      surface-filled, outlined box (also dialogs and sheets' content);
//   "inset"     background-filled, outlined box inside a card;
//   "titleBar"  the in-window title bar;
//   "muted"     secondary text;  "danger"  error text in the theme's danger colour;
//   "error"     a sheet's, dialog's or list's error, in the one red of both themes; on a text
//               button, its label in that red;
//   "neutral"   a caption in the one grey of both themes;  "keyCaption"  the same, at 13 px;
//   "qrText"    text on the QR code's light ground;
//   "badge"     a small label on a rounded tint of the brand's indigo;
//   "brandNotice" a box tinted with the brand's indigo;
//   "transientMessage" the floating message box and its text, in the inverse colours;
//   "pageText"  a text edit shown as text on the page, without the field's box;
//   "secretKey" the same, in the system's fixed-width face, semi-bold;
//   "rowChoice" a drop-down at the end of a row: its text and arrow, without box or underline.
inline constexpr char themeRole[] = "themeRole";
// "variant" of a QPushButton: none for a filled button, "text" or "outlined".
inline constexpr char buttonVariant[] = "variant";
// "textStyle": a TextStyles::name(), such as "titleLarge".
inline constexpr char textStyle[] = "textStyle";
// "hasError": a text field in error, outlined in the danger colour.
inline constexpr char hasError[] = "hasError";

void setThemeRole(QWidget *widget, const char *role);
void setButtonVariant(QWidget *widget, const char *variant);
void setTextStyle(QWidget *widget, TextStyle style);
void setHasError(QWidget *widget, bool inError);

} // namespace ThemeProperties
