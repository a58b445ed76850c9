#pragma once

#include <QLatin1StringView>

// The keys of everything the client keeps in the secure store.
namespace StorageKeys {

inline constexpr QLatin1StringView accessToken("access_token");
inline constexpr QLatin1StringView authUser("auth_user");
inline constexpr QLatin1StringView avatarImage("avatar_image");
inline constexpr QLatin1StringView localeCode("locale_code");
inline constexpr QLatin1StringView themeMode("theme_mode");
inline constexpr QLatin1StringView deviceId("device_id");

} // namespace StorageKeys
