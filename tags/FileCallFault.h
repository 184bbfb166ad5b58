#pragma once
// A seam for tests in the file calls of a save: each call asks FileCallFails() first, so that a test
// can make the Nth call fail as the system would (and every call after it, like a disk that is
// gone). Unarmed it only counts.
#include <windows.h>

struct FileCallFault {
    unsigned failAt = 0;      // the call, counted from 1, that fails; 0 for none
    bool andLater = false;    // every call after it fails too
    DWORD error = ERROR_IO_DEVICE;
    unsigned calls = 0;       // the calls made so far
};
inline FileCallFault g_fileCallFault;

inline bool FileCallFails()
{
    const unsigned call = ++g_fileCallFault.calls;
    const unsigned failAt = g_fileCallFault.failAt;
    if (!failAt || call < failAt || (call > failAt && !g_fileCallFault.andLater))
        return false;
    ::SetLastError(g_fileCallFault.error);
    return true;
}
