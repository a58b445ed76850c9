/*
 * The factory always throws, so start-up or a test must supply the device's scheme.
 */
#include "core/theme/system_color_scheme_provider.h"

const Provider<SystemColorScheme>
    systemColorSchemeProvider("systemColorSchemeProvider", [](AppScope &) -> std::unique_ptr<SystemColorScheme> {
        throw NotImplementedError("systemColorSchemeProvider is given by start-up.");
    });
