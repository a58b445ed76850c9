/*
 * Reads registry values through RegGetValueW, always from the 64-bit view. Strings under HKLM's
 * CurrentVersion key come back converted from UTF-16 to UTF-8, and the build number is parsed from
 * one of them. The light-theme choice is read under HKCU. A missing or mistyped value ends as an
 * empty string or nullopt, never as an error.
 */
#include "platform/windows/windows_registry.h"

#include <windows.h>

#include <algorithm>
#include <charconv>
#include <string_view>

namespace windows {

namespace {

constexpr const wchar_t *currentVersionKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const wchar_t *personalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Empty when the value is missing or holds something other than text.
std::wstring readString(HKEY root, const wchar_t *subKey, const wchar_t *valueName)
{
    constexpr DWORD flags = RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY;
    DWORD size = 0;
    // Called with no buffer, this only reports the size needed, in bytes, with the terminator
    // included.
    LSTATUS status = RegGetValueW(root, subKey, valueName, flags, nullptr, nullptr, &size);
    // The value may grow between asking for its size and reading it.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        // The size is in bytes, so it is divided by the size of wchar_t. For example, 20 bytes
        // make 10 wide characters.
        std::wstring text(size / sizeof(wchar_t), L'\0');
        // On ERROR_MORE_DATA, size holds the new size and the loop allocates again. Any other
        // failure ends the loop and gives an empty result.
        status = RegGetValueW(root, subKey, valueName, flags, nullptr, text.data(), &size);
        if (status == ERROR_SUCCESS) {
            text.resize(size / sizeof(wchar_t));
            // Cut at the terminator RegGetValueW guarantees, or at a stray one before it.
            text.erase(std::ranges::find(text, L'\0'), text.end());
            return text;
        }
    }
    return {};
}

std::string toUtf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    // WideCharToMultiByte takes an int length. The first call only counts the UTF-8 bytes, and the
    // second fills a buffer of exactly that count.
    const int wideLength = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::optional<unsigned long> parseBuildNumber(std::string_view digits)
{
    unsigned long number = 0;
    const char *const end = digits.data() + digits.size();
    const auto [parsedUntil, error] = std::from_chars(digits.data(), end, number);
    // Anything but a complete run of digits is rejected: an empty string, a trailing character, a
    // sign, or a value too large for unsigned long.
    if (error != std::errc{} || parsedUntil != end)
        return std::nullopt;
    return number;
}

} // namespace

std::string readCurrentVersionString(const wchar_t *valueName)
{
    return toUtf8(readString(HKEY_LOCAL_MACHINE, currentVersionKey, valueName));
}

std::optional<unsigned long> readCurrentBuildNumber()
{
    return parseBuildNumber(readCurrentVersionString(L"CurrentBuildNumber"));
}

std::optional<bool> appsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, personalizeKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD | RRF_SUBKEY_WOW6464KEY,
                     nullptr, &value, &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    // Any nonzero DWORD counts as light.
    return value != 0;
}

} // namespace windows
