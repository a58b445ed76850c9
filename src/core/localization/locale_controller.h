#pragma once

#include "core/scope/app_scope.h"
#include "core/scope/async_state.h"
#include "core/storage/token_storage.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

// The interface language the user chose, kept in the secure store across restarts. Its value
// is the chosen language's canonical code, or none for the device's language. Loading until
// the stored choice has been read; never an error.
class LocaleController : public QObject
{
    Q_OBJECT

public:
    using State = AsyncState<std::optional<QString>>;

    // Starts reading the stored choice at once.
    explicit LocaleController(TokenStorage &storage, QObject *parent = nullptr);

    const State &state() const { return m_state; }

    // Takes effect at once; the returned task ends when the store has answered. None chooses
    // the device's language and forgets the stored one, and so does a code that names no
    // language. A store failure is ignored: the choice
    // then holds until the app ends.
    QCoro::Task<> setLocale(std::optional<QString> languageCode);

signals:
    void stateChanged();

private:
    QCoro::Task<> build();
    void setState(State state);

    TokenStorage &m_storage;
    State m_state = State::loading();
};

// A TokenStorage of its own for the language choice, over the same secure store.
extern const Provider<TokenStorage> localeStorageProvider;
extern const Provider<LocaleController> localeControllerProvider;
