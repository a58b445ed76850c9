#pragma once

// How the app chooses between its light and dark theme, in the order the choices are offered.
enum class ThemeMode {
    System, // follows the device's light or dark setting
    Light,
    Dark,
};
