#include "platform/windows/uia_notification.h"

#include <oleauto.h>
#include <uiautomationcore.h>

#include <limits>
#include <memory>

namespace windows {

namespace {

// The notification event's arguments, as uiautomationcore.h of Windows 10 1709 declares them;
// older SDKs and mingw-w64 lack them, hence values of our own with the same numbers.
enum class NotificationKind { Other = 4 };
enum class NotificationProcessing { ImportantMostRecent = 1 };

using HostProviderFromHwnd = HRESULT(WINAPI *)(HWND, IRawElementProviderSimple **);
using RaiseNotificationEvent = HRESULT(WINAPI *)(IRawElementProviderSimple *, NotificationKind, NotificationProcessing,
                                                 BSTR, BSTR);

// Lets screen readers that group notifications by source tell ours apart.
constexpr const wchar_t *activityId = L"Obralin.Message";

struct UiaFunctions
{
    HostProviderFromHwnd hostProviderFromHwnd = nullptr;
    RaiseNotificationEvent raiseNotificationEvent = nullptr;
};

template<typename Function>
Function resolve(HMODULE module, const char *name)
{
    // Through the generic function type, which GCC accepts as a cast to any other.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Looked up at run time: linking them would keep the program from starting where they are
// missing. The library comes from the system folder only, never from beside the program, and
// stays loaded.
const UiaFunctions &uiaFunctions()
{
    static const UiaFunctions functions = [] {
        const HMODULE module = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!module)
            return UiaFunctions{};
        return UiaFunctions{resolve<HostProviderFromHwnd>(module, "UiaHostProviderFromHwnd"),
                            resolve<RaiseNotificationEvent>(module, "UiaRaiseNotificationEvent")};
    }();
    return functions;
}

struct ProviderRelease
{
    void operator()(IRawElementProviderSimple *provider) const { provider->Release(); }
};

struct BstrFree
{
    void operator()(BSTR text) const { SysFreeString(text); }
};

using Bstr = std::unique_ptr<OLECHAR, BstrFree>;

} // namespace

bool raiseUiaNotification(HWND window, const std::wstring &text)
{
    const UiaFunctions &uia = uiaFunctions();
    if (!uia.hostProviderFromHwnd || !uia.raiseNotificationEvent || text.size() > std::numeric_limits<UINT>::max())
        return false;
    IRawElementProviderSimple *provider = nullptr;
    if (FAILED(uia.hostProviderFromHwnd(window, &provider)) || !provider)
        return false;
    const std::unique_ptr<IRawElementProviderSimple, ProviderRelease> ownedProvider(provider);
    // The event takes counted strings; a text may hold any character, a null among them.
    const Bstr displayString(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
    const Bstr activity(SysAllocString(activityId));
    if (!displayString || !activity)
        return false;
    return SUCCEEDED(uia.raiseNotificationEvent(provider, NotificationKind::Other,
                                                NotificationProcessing::ImportantMostRecent, displayString.get(),
                                                activity.get()));
}

} // namespace windows
