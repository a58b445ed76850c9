#include "core/theme/system_color_scheme_provider.h"

const Provider<SystemColorScheme> systemColorSchemeProvider("systemColorSchemeProvider", [](AppScope &) {
    return createSystemColorScheme();
});
