#pragma once

#include "core/scope/app_scope.h"
#include "platform/system_color_scheme.h"

// The device's light or dark setting. Tests override it with a scheme they control.
extern const Provider<SystemColorScheme> systemColorSchemeProvider;
