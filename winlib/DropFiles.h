#pragma once
// The items of a drop from the shell (WM_DROPFILES).
#include "winlib/String.h"
#include <shellapi.h>

inline UINT DragQueryFileCount(HDROP hDrop)
{
    return ::DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0);
}

// The item's full path; a longer one is cut to MAX_PATH - 1 characters.
inline CString DragQueryPath(HDROP hDrop, UINT nIndex)
{
    char path[MAX_PATH] = "";
    ::DragQueryFileA(hDrop, nIndex, path, MAX_PATH);
    return CString(path);
}
