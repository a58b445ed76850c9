#pragma once

#include "core/scope/app_scope.h"
#include "core/scope/stored_choice_controller.h"
#include "core/storage/token_storage.h"
#include "core/theme/theme_mode.h"

#include <QCoroTask>

// The theme mode the user chose.
class ThemeModeController : public StoredChoiceController<ThemeMode>
{
public:
    // Starts reading the stored choice at once.
    explicit ThemeModeController(TokenStorage &storage);

    // Takes effect at once; the returned task ends when the store has answered. A store
    // failure is ignored: the choice then holds until the app ends.
    QCoro::Task<> setMode(ThemeMode mode);

private:
    TokenStorage &m_storage;
};

// A TokenStorage of its own for the theme mode, over the same secure store.
extern const Provider<TokenStorage> themeStorageProvider;
extern const Provider<ThemeModeController> themeModeControllerProvider;
