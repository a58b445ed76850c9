/*
 * Reads the stored theme mode through a TokenStorage, turns its text into a ThemeMode and writes
 * the user's later choices back as text. The three words below are the whole storage format, so
 * fromStorage and toText must agree on them.
 */
#include "core/theme/theme_mode_controller.h"

#include "core/storage/secure_store_provider.h"

namespace {

const QString lightText = QStringLiteral("light");
const QString darkText = QStringLiteral("dark");
const QString systemText = QStringLiteral("system");

// Only the exact words written by toText count; anything else follows the device.
ThemeMode fromStorage(const std::optional<QString> &stored)
{
    // An empty optional never equals a QString, so a missing value falls through to System, the
    // same as an unknown word.
    if (stored == lightText)
        return ThemeMode::Light;
    if (stored == darkText)
        return ThemeMode::Dark;
    return ThemeMode::System;
}

QString toText(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::Light:
        return lightText;
    case ThemeMode::Dark:
        return darkText;
    case ThemeMode::System:
        break;
    }
    // Reached for System, and for any value outside the enum, since both named cases return
    // earlier.
    return systemText;
}

} // namespace

ThemeModeController::ThemeModeController(TokenStorage &storage)
    : StoredChoiceController(storage.readThemeMode(), fromStorage)
    , m_storage(storage)
{
}

QCoro::Task<> ThemeModeController::setMode(ThemeMode mode)
{
    // The choice takes effect before the save starts, so listeners see it without waiting for the
    // store.
    choose(mode);
    co_await m_storage.saveThemeMode(toText(mode));
}

const Provider<TokenStorage> themeStorageProvider("themeStorageProvider", [](AppScope &scope) {
    return std::make_unique<TokenStorage>(scope.read(secureStoreProvider));
});

const Provider<ThemeModeController> themeModeControllerProvider("themeModeControllerProvider", [](AppScope &scope) {
    return std::make_unique<ThemeModeController>(scope.read(themeStorageProvider));
});
