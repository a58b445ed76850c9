/*
 * Declares the secure store entry with no default; reading it without an override throws
 * NotImplementedError.
 */
#include "core/storage/secure_store_provider.h"

const Provider<std::shared_ptr<SecureStore>>
    secureStoreProvider("secureStoreProvider", [](AppScope &) -> std::unique_ptr<std::shared_ptr<SecureStore>> {
        throw NotImplementedError("secureStoreProvider is given by start-up.");
    });
