/*
 * Finds a window's dpi and system metrics at a dpi, using user32's per-dpi functions where the
 * running Windows exports them and screen-wide values otherwise.
 */
#include "winlib/Dpi.h"

namespace {
// Looked up at run time: older Windows versions do not have them.
template <typename Function> Function User32Function(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}
}

UINT GetWindowDpi(HWND hWnd)
{
    // Looked up once, on the first call.
    static const auto getDpiForWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    if (getDpiForWindow && hWnd) {
        // A zero result falls through to the screen's dpi.
        if (UINT dpi = getDpiForWindow(hWnd))
            return dpi;
    }
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // A zero or negative value from the screen query gives 96.
    return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

int GetSystemMetricForDpi(int nIndex, UINT dpi)
{
    static const auto forDpi = User32Function<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
    return forDpi ? forDpi(nIndex, dpi) : ::GetSystemMetrics(nIndex);
}
