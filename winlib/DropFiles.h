#pragma once
// The items of a drop from the shell (WM_DROPFILES).
#include <windows.h>
#include <shellapi.h>
#include <string>

inline UINT DragQueryFileCount(HDROP hDrop)
{
    return ::DragQueryFileW(hDrop, 0xFFFFFFFF, nullptr, 0);
}

// The item's full path as the shell holds it, whatever the ANSI code page can spell; a longer one is
// cut to MAX_PATH - 1 characters.
inline std::wstring DragQueryPath(HDROP hDrop, UINT nIndex)
{
    wchar_t path[MAX_PATH] = L"";
    ::DragQueryFileW(hDrop, nIndex, path, MAX_PATH);
    return path;
}
