/*
 * Checks the registry readers against the values the system already holds, then, only under Wine,
 * writes test contents into real values and reads them back. ScopedRegistryValue saves a value's
 * original type and bytes at construction. Each case replaces or deletes the value through set,
 * and the destructor restores or deletes it when the test function returns. Each group builds its
 * ScopedRegistryValue before its loop, so cases overwrite each other in table order and only the
 * state from before the first case is put back.
 */
#include "platform/windows/windows_registry.h"

#include "checks.h"

#include <windows.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr const wchar_t *currentVersionKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const wchar_t *personalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Changing system values is only safe in a throw-away Wine prefix, never on a real machine.
bool runsUnderWine()
{
    // Presence of the wine_get_version export in ntdll is taken to mean the test runs under Wine.
    // GetModuleHandleW only looks at modules already loaded, and ntdll is loaded in every process.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// What a test puts into a registry value: nothing (the value is deleted), a text or a number.
using Content = std::variant<std::monostate, std::wstring, DWORD>;

// Gives a registry value test contents and puts the original back when it goes away.
class ScopedRegistryValue
{
public:
    ScopedRegistryValue(HKEY root, const wchar_t *subKey, const wchar_t *name)
        : m_root(root)
        , m_subKey(subKey)
        , m_name(name)
    {
        // The first call passes a null buffer only to learn the size. If the value is missing or
        // unreadable, m_original stays empty and the destructor will delete the value instead of
        // restoring it.
        DWORD size = 0;
        if (RegGetValueW(m_root, m_subKey, m_name, RRF_RT_ANY | RRF_NOEXPAND, &m_originalType, nullptr, &size)
            != ERROR_SUCCESS)
            return;
        std::vector<BYTE> data(size);
        // If this read fails, m_original also stays empty, with the same effect. RRF_NOEXPAND
        // keeps REG_EXPAND_SZ text unexpanded, so the bytes written back equal the stored ones.
        if (RegGetValueW(m_root, m_subKey, m_name, RRF_RT_ANY | RRF_NOEXPAND, &m_originalType, data.data(), &size)
            == ERROR_SUCCESS)
            m_original = std::move(data);
    }

    ~ScopedRegistryValue()
    {
        // The saved type and bytes are written back as they were; whether write or remove succeeds
        // here is not checked.
        if (m_original)
            write(m_originalType, m_original->data(), static_cast<DWORD>(m_original->size()));
        else
            remove();
    }

    ScopedRegistryValue(const ScopedRegistryValue &) = delete;
    ScopedRegistryValue &operator=(const ScopedRegistryValue &) = delete;

    bool set(const Content &content)
    {
        // The size counts the terminating null. For example, L"7601" is 4 characters plus 1, times
        // 2-byte wchar_t on Windows, giving 10 bytes, and an empty text still writes 2 bytes.
        if (const auto *text = std::get_if<std::wstring>(&content))
            return write(REG_SZ, text->c_str(), static_cast<DWORD>((text->size() + 1) * sizeof(wchar_t)));
        if (const auto *number = std::get_if<DWORD>(&content))
            return write(REG_DWORD, number, sizeof(*number));
        // The monostate case deletes the value. remove also reports success when the value is
        // already gone, so the "no value" cases pass their store check.
        return remove();
    }

private:
    bool write(DWORD type, const void *data, DWORD size)
    {
        return RegSetKeyValueW(m_root, m_subKey, m_name, type, data, size) == ERROR_SUCCESS;
    }

    bool remove()
    {
        const LSTATUS status = RegDeleteKeyValueW(m_root, m_subKey, m_name);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }

    HKEY m_root;
    const wchar_t *m_subKey;
    const wchar_t *m_name;
    DWORD m_originalType = REG_NONE;
    // Empty when the value did not exist, or could not be read, at construction.
    std::optional<std::vector<BYTE>> m_original;
};

void readsWhatTheSystemRecords(Checks &checks)
{
    checks.expect(!windows::readCurrentVersionString(L"ProductName").empty(), "ProductName is recorded");
    const std::optional<unsigned long> build = windows::readCurrentBuildNumber();
    checks.expect(build && *build > 0, "CurrentBuildNumber is recorded");
    // A value name that is not present must read as an empty string, the same result the
    // conversion cases expect for an empty text.
    checks.expect(windows::readCurrentVersionString(L"ObralinNoSuchValue").empty(), "a missing value reads as empty");
}

void convertsTextToUtf8(Checks &checks)
{
    const struct
    {
        const char *name;
        Content stored;
        std::string read;
    } cases[] = {
        {"plain ASCII", L"Windows 10 Pro", "Windows 10 Pro"},
        {"an empty text", L"", ""},
        {"accented letters and a surrogate pair", L"Windows 10 Pro f\u00fcr Arbeitsstationen \U0001F512",
         "Windows 10 Pro f\xc3\xbcr Arbeitsstationen \xf0\x9f\x94\x92"},
        {"a long text", std::wstring(5000, L'x'), std::string(5000, 'x')},
        {"a number instead of a text", DWORD{22000}, ""},
    };
    // If no such value existed before, the destructor deletes it again when this function ends.
    ScopedRegistryValue value(HKEY_LOCAL_MACHINE, currentVersionKey, L"ObralinTestValue");
    for (const auto &test : cases) {
        checks.expect(value.set(test.stored), std::string("store ") + test.name);
        checks.expect(windows::readCurrentVersionString(L"ObralinTestValue") == test.read, test.name);
    }
}

void readsTheBuildNumberOnlyFromDigits(Checks &checks)
{
    const struct
    {
        const char *name;
        Content stored;
        // Only an all-digit text that fits must give a number. A sign, a leading space, a trailing
        // letter, empty text, an overlong number or a REG_DWORD must all read as nullopt.
        std::optional<unsigned long> read;
    } cases[] = {
        {"a Windows 11 build", L"22631", 22631},
        {"a Windows 7 build", L"7601", 7601},
        {"no value", {}, std::nullopt},
        {"an empty text", L"", std::nullopt},
        {"trailing letters", L"22000a", std::nullopt},
        {"a leading space", L" 22000", std::nullopt},
        {"a sign", L"-1", std::nullopt},
        {"more than fits", L"99999999999999999999", std::nullopt},
        {"a number instead of a text", DWORD{22000}, std::nullopt},
    };
    // This replaces the system's real CurrentBuildNumber for the duration of the loop; the saved
    // original is written back when value goes out of scope.
    ScopedRegistryValue value(HKEY_LOCAL_MACHINE, currentVersionKey, L"CurrentBuildNumber");
    for (const auto &test : cases) {
        checks.expect(value.set(test.stored), std::string("store ") + test.name);
        checks.expect(windows::readCurrentBuildNumber() == test.read, test.name);
    }
}

void readsTheAppsThemeChoice(Checks &checks)
{
    const struct
    {
        const char *name;
        Content stored;
        std::optional<bool> read;
    } cases[] = {
        {"light", DWORD{1}, true},
        {"dark", DWORD{0}, false},
        {"no choice made", {}, std::nullopt},
        {"a text instead of a number", L"1", std::nullopt},
    };
    // The cases expect DWORD 1 to read as true and 0 as false, while a missing value or a REG_SZ
    // reads as nullopt.
    ScopedRegistryValue value(HKEY_CURRENT_USER, personalizeKey, L"AppsUseLightTheme");
    for (const auto &test : cases) {
        checks.expect(value.set(test.stored), std::string("store ") + test.name);
        checks.expect(windows::appsUseLightTheme() == test.read, test.name);
    }
}

} // namespace

int main()
{
    Checks checks;
    readsWhatTheSystemRecords(checks);
    // Only the groups that write values are gated; readsWhatTheSystemRecords only reads and so
    // runs everywhere.
    if (runsUnderWine()) {
        convertsTextToUtf8(checks);
        readsTheBuildNumberOnlyFromDigits(checks);
        readsTheAppsThemeChoice(checks);
    } else {
        std::cout << "Not under Wine: the checks that change registry values are skipped.\n";
    }
    return checks.finish();
}
