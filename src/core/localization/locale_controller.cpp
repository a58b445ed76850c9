/*
 * Keeps the user's interface-language choice. The stored choice is read and checked when the
 * controller is built, setLocale changes and persists it, and the providers build the controller
 * over its own TokenStorage on the shared secure store.
 */
#include "core/localization/locale_controller.h"

#include "core/localization/app_localizations.h"
#include "core/localization/language_code.h"
#include "core/storage/secure_store_provider.h"

namespace {

// Only an offered language counts; "system", a language no longer offered and anything
// unreadable mean the device's language.
std::optional<QString> fromStorage(const std::optional<QString> &stored)
{
    if (!stored)
        return std::nullopt;
    const QString code = canonicalLanguageCode(*stored);
    // Canonicalised first, so that a stored "HU" or "hu-HU" matches the offered language's code
    // "hu".
    if (!AppLocalizations::isSupportedLanguage(code))
        return std::nullopt;
    return code;
}

} // namespace

LocaleController::LocaleController(TokenStorage &storage)
    : StoredChoiceController(storage.readLocaleCode(), fromStorage)
    , m_storage(storage)
{
}

QCoro::Task<> LocaleController::setLocale(std::optional<QString> languageCode)
{
    if (languageCode) {
        // A code that names no language becomes none, so it is treated and stored as the device's
        // language; "hu-HU" is kept as "hu".
        const QString canonical = canonicalLanguageCode(*languageCode);
        languageCode = canonical.isEmpty() ? std::nullopt : std::optional(canonical);
    }
    // The choice takes effect before the store is written, so a slow or failing store never delays
    // or undoes it.
    choose(languageCode);
    if (languageCode)
        co_await m_storage.saveLocaleCode(*languageCode);
    else
        co_await m_storage.clearLocaleCode();
}

const Provider<TokenStorage> localeStorageProvider("localeStorageProvider", [](AppScope &scope) {
    return std::make_unique<TokenStorage>(scope.read(secureStoreProvider));
});

const Provider<LocaleController> localeControllerProvider("localeControllerProvider", [](AppScope &scope) {
    return std::make_unique<LocaleController>(scope.read(localeStorageProvider));
});
