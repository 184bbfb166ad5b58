/*
 * Registers the one live CWinApp and, from the program file's path, gives the caption and owner
 * window of the framework's message boxes.
 */
#include "winlib/WinApp.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp()
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    // Cleared only if this is still the registered object, since each constructor replaces the
    // pointer.
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    return ::GetModuleHandleW(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    return AfxGetInstanceHandle();
}

CString AfxGetModulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = ::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        // A return equal to the buffer size means the path was cut off, so the buffer doubles, 260
        // to 520, and the call repeats.
        if (length < path.size()) {
            path.resize(length);
            return FromWide(path);
        }
        path.resize(path.size() * 2);
    }
}

CString AfxGetAppName()
{
    std::string name = AfxGetModulePath().Str();
    // When there is no separator, npos plus one is 0 and the whole name is kept;
    // "C:\Tools\grep.exe" gives "grep".
    name = name.substr(name.find_last_of("\\/") + 1);
    return CString(name.substr(0, name.rfind('.')));
}

int AfxMessageBox(LPCSTR lpszText, UINT nType)
{
    if ((nType & MB_ICONMASK) == 0 && (nType & MB_TYPEMASK) == MB_OK)
        nType |= MB_ICONEXCLAMATION;
    CWnd* mainWnd = AfxGetMainWnd();
    HWND owner = mainWnd ? mainWnd->m_hWnd : nullptr;
    return ::MessageBoxW(owner, ToWide(lpszText).c_str(), ToWide(AfxGetAppName()).c_str(), nType);
}
