/*
 * Links the catalogue to locale selection: isSupported and resolve check language codes against
 * the offered list, and load builds and fills a catalogue for a locale and hands it back without
 * putting it in force.
 */
#include "core/localization/app_localizations_delegate.h"

#include "core/localization/language_code.h"

AppLocalizationsDelegate::AppLocalizationsDelegate(AssetLoader assets)
    : m_assets(std::move(assets))
{
}

bool AppLocalizationsDelegate::isSupported(const QLocale &locale) const
{
    return AppLocalizations::isSupportedLanguage(QLocale::languageToCode(locale.language()));
}

QCoro::Task<std::shared_ptr<const AppLocalizations>> AppLocalizationsDelegate::load(QLocale locale) const
{
    auto catalogue = std::make_shared<AppLocalizations>(locale, m_assets);
    // The result of load is ignored, so a missing language file still yields a catalogue, an empty
    // one whose lookups show their keys.
    co_await catalogue->load();
    co_return catalogue;
}

QLocale AppLocalizationsDelegate::resolve(const std::optional<QString> &chosenLanguageCode,
                                          const QStringList &preferredLanguages)
{
    // Order of choice: the user's chosen code, then each preferred language after
    // canonicalLanguageCode, then the first offered language; the C locale comes only when the
    // offered list is empty, as it is before loadSupportedLanguages has run.
    if (chosenLanguageCode && AppLocalizations::isSupportedLanguage(*chosenLanguageCode))
        return QLocale(*chosenLanguageCode);
    for (const QString &preferred : preferredLanguages) {
        const QString code = canonicalLanguageCode(preferred);
        if (AppLocalizations::isSupportedLanguage(code))
            return QLocale(code);
    }
    const QList<QLocale> offered = AppLocalizations::supportedLocales();
    return offered.isEmpty() ? QLocale(QLocale::C) : offered.first();
}
