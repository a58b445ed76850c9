#pragma once

#include "core/scope/app_scope.h"
#include "core/scope/stored_choice_controller.h"
#include "core/storage/token_storage.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The interface language the user chose: the chosen language's canonical code, or none for
// the device's language.
class LocaleController : public StoredChoiceController<std::optional<QString>>
{
public:
    // Starts reading the stored choice at once.
    explicit LocaleController(TokenStorage &storage);

    // Takes effect at once; the returned task ends when the store has answered. None chooses
    // the device's language and forgets the stored one, and so does a code that names no
    // language. A store failure is ignored: the choice
    // then holds until the app ends.
    QCoro::Task<> setLocale(std::optional<QString> languageCode);

private:
    TokenStorage &m_storage;
};

// A TokenStorage of its own for the language choice, over the same secure store.
extern const Provider<TokenStorage> localeStorageProvider;
extern const Provider<LocaleController> localeControllerProvider;
