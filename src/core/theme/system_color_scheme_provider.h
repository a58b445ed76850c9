#pragma once

#include "core/scope/app_scope.h"
#include "core/theme/system_color_scheme.h"

// The device's light or dark setting. Has no default: start-up gives the platform's, tests
// a scheme they control.
extern const Provider<SystemColorScheme> systemColorSchemeProvider;
