#pragma once
// The display scale a window is drawn at. The program's sizes in pixels are sizes at 96 dpi (100 %),
// scaled by the window's dpi / 96.
#include <windows.h>

const UINT kDefaultDpi = 96;

// Sent when the window moves to a monitor of another scale (Windows 8.1 on; the program builds for
// older versions too).
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// The window's dpi: its monitor's where Windows tells it per window (10 1607 on), else the screen's.
UINT GetWindowDpi(HWND hWnd);
// A size at 96 dpi, at this dpi, rounded the usual way.
inline int ScaleToDpi(int pixels, UINT dpi)
{
    return ::MulDiv(pixels, static_cast<int>(dpi), kDefaultDpi);
}
// A size at 96 dpi, at the window's dpi.
inline int ScaleForWindow(HWND hWnd, int pixels)
{
    return ScaleToDpi(pixels, GetWindowDpi(hWnd));
}
// A system metric at a dpi: GetSystemMetricsForDpi where Windows has it, else the system's own value.
int GetSystemMetricForDpi(int nIndex, UINT dpi);
