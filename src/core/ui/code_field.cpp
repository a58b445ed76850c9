/*
 * Sets up the two-factor code field: a centred line edit whose font is checked on every text
 * change, so that a one-time code is widely spaced and a longer recovery code tightly spaced. Its
 * placeholder is the localized bullets cut to one bullet per one-time code character.
 */
#include "core/ui/code_field.h"

#include "core/localization/app_localizations.h"

#include <QTextBoundaryFinder>

namespace {

constexpr int fontPixelSize = 22;
constexpr qreal oneTimeCodeSpacing = 8;
// Lets a recovery code fit the dialog's width.
constexpr qreal recoveryCodeSpacing = 1;

// The first count user-perceived characters, so that a bullet made of several code points
// is never cut in half.
QString firstCharacters(const QString &text, int count)
{
    // Steps over grapheme boundaries up to count times. toNextBoundary gives -1 past the end,
    // which keeps the whole text; asking for 6 from a text of 4 graphemes stops at the text's
    // size.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int taken = 0; taken < count && end != -1 && end < text.size(); ++taken)
        end = boundaries.toNextBoundary();
    return text.left(end == -1 ? text.size() : end);
}

} // namespace

CodeField::CodeField(int maxLength, QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("twoFactorCodeField"));
    setMaxLength(maxLength);
    setAlignment(Qt::AlignCenter);
    setInputMethodHints(Qt::ImhDigitsOnly);
    // Runs once before the connection, so the font is right before any text is typed.
    spaceOut();
    connect(this, &QLineEdit::textChanged, this, &CodeField::spaceOut);
    const AppLocalizations &texts = AppLocalizations::of();
    setPlaceholderText(firstCharacters(texts.t(u"auth.passwordBullets"), oneTimeCodeLength));
    setAccessibleName(texts.t(u"twoFactor.codeLabel"));
}

void CodeField::spaceOut()
{
    // Up to 6 characters spacing is 8; from the seventh on, as in a recovery code, it is 1.
    const qreal spacing = text().size() > oneTimeCodeLength ? recoveryCodeSpacing : oneTimeCodeSpacing;
    // Skips setFont, and the relayout it brings, on the many keystrokes that leave the spacing as
    // it is.
    if (font().pixelSize() == fontPixelSize && font().letterSpacing() == spacing)
        return;
    QFont spaced = font();
    spaced.setPixelSize(fontPixelSize);
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    setFont(spaced);
}
