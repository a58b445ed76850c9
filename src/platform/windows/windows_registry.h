#pragma once

#include <optional>
#include <string>

namespace windows {

// Reads from the 64-bit registry view, so a 32-bit build sees the same values as the system.

// A text value under HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion in UTF-8;
// empty when the value is missing or is not a string.
std::string readCurrentVersionString(const wchar_t *valueName);

// CurrentBuildNumber under the same key, recorded as a string of digits.
std::optional<unsigned long> readCurrentBuildNumber();

// The user's choice between light and dark apps; nothing when the user never made one.
std::optional<bool> appsUseLightTheme();

} // namespace windows
