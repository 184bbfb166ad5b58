#pragma once
// The items of a drop from the shell (WM_DROPFILES).
#include <windows.h>
#include <shellapi.h>
#include <string>

inline UINT DragQueryFileCount(HDROP hDrop)
{
    return ::DragQueryFileW(hDrop, 0xFFFFFFFF, nullptr, 0);
}

// The item's full path as the shell holds it, in any script and of any length.
inline std::wstring DragQueryPath(HDROP hDrop, UINT nIndex)
{
    std::wstring path(::DragQueryFileW(hDrop, nIndex, nullptr, 0) + 1, L'\0');
    path.resize(::DragQueryFileW(hDrop, nIndex, &path[0], static_cast<UINT>(path.size())));
    return path;
}
