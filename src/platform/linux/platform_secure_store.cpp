/*
 * On Linux, every handle is a Secret Service store under the same service name.
 */
#include "platform/platform_secure_store.h"

#include "platform/linux/keychain_secure_store.h"

std::shared_ptr<SecureStore> createPlatformSecureStore()
{
    return std::make_shared<KeychainSecureStore>(QStringLiteral("Obralin"));
}
