/*
 * Each check returns a localized error message, or nullopt when the value passes. email() trims
 * first, then requires a non-empty match of the pattern. password() checks emptiness and then
 * length, without trimming. requiredField() rejects blank input. confirmPassword() compares
 * exactly. isCompleteCode() counts the trimmed length.
 */
#include "core/utils/validators.h"

#include <QRegularExpression>

namespace {

// "\w" spelt out: QRegularExpression's own \w also takes accented and other non-ASCII letters,
// which the service refuses.
const QRegularExpression &emailPattern()
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral(R"([A-Za-z0-9_.\-+]+@([A-Za-z0-9_\-]+\.)+[A-Za-z0-9_\-]{2,})")));
    return pattern;
}

} // namespace

std::optional<QString> Validators::email(const QString &value, const AppLocalizations &l10n)
{
    const QString address = value.trimmed();
    if (address.isEmpty())
        return l10n.t(u"validators.emailRequired");
    if (!emailPattern().match(address).hasMatch())
        return l10n.t(u"validators.emailInvalid");
    return std::nullopt;
}

std::optional<QString> Validators::password(const QString &value, const AppLocalizations &l10n)
{
    if (value.isEmpty())
        return l10n.t(u"validators.passwordRequired");
    // Length is counted in UTF-16 code units, and surrounding spaces count.
    if (value.size() < minimumPasswordLength)
        return l10n.t(u"validators.passwordLength");
    return std::nullopt;
}

std::optional<QString> Validators::requiredField(const QString &value, const QString &label,
                                                 const AppLocalizations &l10n)
{
    if (value.trimmed().isEmpty())
        return l10n.format(u"validators.required", {{QStringLiteral("label"), label}});
    return std::nullopt;
}

std::optional<QString> Validators::confirmPassword(const QString &value, const QString &password,
                                                   const AppLocalizations &l10n)
{
    // The comparison is exact: case-sensitive and untrimmed.
    if (value != password)
        return l10n.t(u"validators.passwordMismatch");
    return std::nullopt;
}

bool Validators::isCompleteCode(const QString &code)
{
    // Spaces inside the code still count toward the minimum length.
    return code.trimmed().size() >= minimumCodeLength;
}
