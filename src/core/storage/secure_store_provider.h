#pragma once

#include "core/scope/app_scope.h"
#include "core/storage/secure_store.h"

#include <memory>

// The handle on the platform's secure store that every TokenStorage entry of the registry
// opens. Has no default: start-up gives the platform's, tests a store of their own.
extern const Provider<std::shared_ptr<SecureStore>> secureStoreProvider;
