#pragma once

#include "core/router/app_router.h"

#include <memory>

// The router over the app's screens, redirecting by the authentication status and following
// its every change. Reading the authentication controller creates it, which starts the
// restore of the stored session.
std::unique_ptr<AppRouter> createAppRouter(AppScope &scope);
