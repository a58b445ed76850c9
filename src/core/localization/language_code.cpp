/*
 * Reduces a locale name to QLocale's code for its language; empty when QLocale finds none.
 */
#include "core/localization/language_code.h"

#include <QLocale>

QString canonicalLanguageCode(const QString &code)
{
    const QLocale::Language language = QLocale(code).language();
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return {};
    return QLocale::languageToCode(language);
}
