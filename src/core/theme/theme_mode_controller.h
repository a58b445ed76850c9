#pragma once

#include "core/scope/app_scope.h"
#include "core/scope/async_state.h"
#include "core/storage/token_storage.h"
#include "core/theme/theme_mode.h"

#include <QCoroTask>
#include <QObject>

// The theme mode the user chose, kept in the secure store across restarts. Loading until the
// stored choice has been read; never an error.
class ThemeModeController : public QObject
{
    Q_OBJECT

public:
    using State = AsyncState<ThemeMode>;

    // Starts reading the stored choice at once.
    explicit ThemeModeController(TokenStorage &storage, QObject *parent = nullptr);

    const State &state() const { return m_state; }

    // Takes effect at once; the returned task ends when the store has answered. A store
    // failure is ignored: the choice then holds until the app ends.
    QCoro::Task<> setMode(ThemeMode mode);

signals:
    void stateChanged();

private:
    QCoro::Task<> build();
    void setState(State state);

    TokenStorage &m_storage;
    State m_state = State::loading();
};

// A TokenStorage of its own for the theme mode, over the same secure store.
extern const Provider<TokenStorage> themeStorageProvider;
extern const Provider<ThemeModeController> themeModeControllerProvider;
