#pragma once

#include "core/localization/app_localizations.h"

#include <QString>

#include <optional>

// The checks behind every form of the app. Each gives the message to show under the field,
// or nothing when the text is acceptable.
class Validators
{
public:
    Validators() = delete;

    // Required, then the shape local@label.label; surrounding white space is ignored.
    static std::optional<QString> email(const QString &value, const AppLocalizations &l10n = AppLocalizations::of());
    // Required, then at least eight UTF-16 code units; never trimmed.
    static std::optional<QString> password(const QString &value, const AppLocalizations &l10n = AppLocalizations::of());
    // Something other than white space; the message names the field by its translated label.
    static std::optional<QString> requiredField(const QString &value, const QString &label,
                                                const AppLocalizations &l10n = AppLocalizations::of());
    // The exact same text as password; emptiness is left to the password check.
    static std::optional<QString> confirmPassword(const QString &value, const QString &password,
                                                  const AppLocalizations &l10n = AppLocalizations::of());

    // A two-factor code worth sending, a one-time code or a recovery code alike: at least six
    // characters once trimmed. What they are is the service's to judge; a shorter one is cut off
    // or mistyped, and would only spend one of the few attempts the service allows.
    static bool isCompleteCode(const QString &code);

    static constexpr int minimumPasswordLength = 8;
    static constexpr int minimumCodeLength = 6;
};
