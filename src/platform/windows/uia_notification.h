#pragma once

#ifndef NOMINMAX
#define NOMINMAX // keeps std::numeric_limits<>::max() usable
#endif
#include <windows.h>

#include <string>

namespace windows {

// Has screen readers speak text now, through UI Automation's notification event raised on the
// window's host element, however the focus lies. A newer text supersedes one still waiting.
// False when nothing was raised: the system lacks the event (before Windows 10 1709, or Wine)
// or refused it, for instance for a handle that is no window.
bool raiseUiaNotification(HWND window, const std::wstring &text);

} // namespace windows
