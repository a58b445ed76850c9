#pragma once

#include <QLatin1StringView>

// The paths of the app's screens: a location is one of these, perhaps with a query.
namespace RoutePaths {

inline constexpr QLatin1StringView splash("/splash");
inline constexpr QLatin1StringView login("/login");
inline constexpr QLatin1StringView registration("/register");
inline constexpr QLatin1StringView forgotPassword("/forgot-password");
inline constexpr QLatin1StringView verifyEmail("/verify-email");
inline constexpr QLatin1StringView home("/");
inline constexpr QLatin1StringView profile("/profile");
// No route matches it: the router shows its error view when the redirects do not settle.
inline constexpr QLatin1StringView redirectLoop("/redirect-loop");

} // namespace RoutePaths
