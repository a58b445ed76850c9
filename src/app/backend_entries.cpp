/*
 * Supplies two registry overrides: token storage built over the scope's secure store, and the API
 * client built from that token storage and the scope's device facts.
 */
#include "app/backend_entries.h"

#include "core/device/device_info_service.h"
#include "core/network/api_client.h"
#include "core/storage/secure_store_provider.h"
#include "core/storage/token_storage.h"

std::vector<ProviderOverride> backendEntries()
{
    return {
        tokenStorageProvider.overrideWith(
            [](AppScope &scope) { return std::make_unique<TokenStorage>(scope.read(secureStoreProvider)); }),
        apiClientProvider.overrideWith([](AppScope &scope) {
            return createApiClient(scope.read(tokenStorageProvider), scope.read(deviceInfoProvider));
        }),
    };
}
