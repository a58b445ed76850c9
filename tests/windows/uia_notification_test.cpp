#include "platform/windows/uia_notification.h"

#include "checks.h"

#include <string>

namespace {

// Whether this system offers the notification event at all: Windows 10 1709 on, not Wine 8.
bool systemHasNotifications()
{
    const HMODULE module = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module && GetProcAddress(module, "UiaHostProviderFromHwnd")
        && GetProcAddress(module, "UiaRaiseNotificationEvent");
}

bool runsUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

HWND createWindow(HWND parent, DWORD style)
{
    return CreateWindowExW(0, L"STATIC", L"Obralin", style, CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// A top-level window, as the client's own, that goes away with the test. Wine without a
// display makes none; a message-only window is still a real handle to raise the event on.
class TestWindow
{
public:
    TestWindow()
        : m_window(createWindow(nullptr, WS_OVERLAPPEDWINDOW))
    {
        if (!m_window && runsUnderWine())
            m_window = createWindow(HWND_MESSAGE, 0);
    }

    ~TestWindow()
    {
        if (m_window)
            DestroyWindow(m_window);
    }

    TestWindow(const TestWindow &) = delete;
    TestWindow &operator=(const TestWindow &) = delete;

    HWND handle() const { return m_window; }

private:
    HWND m_window;
};

void raisesWhereTheSystemCan(Checks &checks)
{
    const bool available = systemHasNotifications();
    std::cout << "The notification event is " << (available ? "" : "not ") << "offered here.\n";
    const TestWindow window;
    checks.expect(window.handle() != nullptr, "create a window");
    const struct
    {
        const char *name;
        HWND window;
        std::wstring text;
        bool raised;
    } cases[] = {
        {"a message", window.handle(), L"A jelsz\u00f3 hib\u00e1s.", available},
        {"an empty message", window.handle(), L"", available},
        {"a surrogate pair and a null inside", window.handle(), std::wstring(L"Mentve \U0001F512\0!", 11), available},
        {"a long message", window.handle(), std::wstring(20000, L'x'), available},
        {"no window", nullptr, L"A jelsz\u00f3 hib\u00e1s.", false},
    };
    for (const auto &test : cases)
        checks.expect(windows::raiseUiaNotification(test.window, test.text) == test.raised, test.name);
}

} // namespace

int main()
{
    Checks checks;
    raisesWhereTheSystemCan(checks);
    return checks.finish();
}
