#pragma once

#include "core/scope/app_scope.h"

#include <vector>

// How the app builds the signed-in session's store and the backend client: the store over the
// platform's secure store, the client at the configured address with the device's facts.
std::vector<ProviderOverride> backendEntries();
