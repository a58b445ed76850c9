#include "core/storage/secure_store_provider.h"

#include "platform/platform_secure_store.h"

const Provider<std::shared_ptr<SecureStore>> secureStoreProvider("secureStoreProvider", [](AppScope &) {
    return std::make_unique<std::shared_ptr<SecureStore>>(createPlatformSecureStore());
});
