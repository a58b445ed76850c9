#pragma once

#include "features/auth/application/auth_state.h"

#include <QString>

#include <optional>

// Where a path (without query) goes for an authentication status; none means it is shown.
// The splash waits for the stored session, the signed-out screens are for those signed out,
// and everything else is for those signed in.
std::optional<QString> authRedirect(AuthStatus status, const QString &path);
