// Tells every top-level window that the colour scheme setting changed, as Windows' Settings app
// does after writing AppsUseLightTheme; `wine reg add` writes the value but announces nothing.
#include <windows.h>

int main()
{
    DWORD_PTR result = 0;
    const LRESULT sent = SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                                             reinterpret_cast<LPARAM>(L"ImmersiveColorSet"),
                                             SMTO_ABORTIFHUNG, 5000, &result);
    return sent ? 0 : 1;
}
