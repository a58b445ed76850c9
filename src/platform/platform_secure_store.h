#pragma once

#include "core/storage/secure_store.h"

#include <memory>

// A handle on this platform's secure store. Every handle sees the same data.
std::shared_ptr<SecureStore> createPlatformSecureStore();
