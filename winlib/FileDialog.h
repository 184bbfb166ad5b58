#pragma once
// CFileDialog: the system's open-file dialog, with the framework's "|"-separated filter. The program only
// opens files, so only the open dialog is wrapped; it is the wide one, which gives back names whole
// whatever the ANSI code page can spell.
#include <windows.h>
#include <commdlg.h>
#include <string>

// Walks the names a multiple selection yielded; NULL at the end.
using POSITION = const wchar_t*;

class CFileDialog {
public:
    CFileDialog(DWORD dwFlags, LPCWSTR lpszFilter, HWND hWndParent);

    INT_PTR DoModal();
    POSITION GetStartPosition() const;
    // The full path of the name at pos; moves pos on to the next name.
    std::wstring GetNextPathName(POSITION& pos) const;

    OPENFILENAMEW m_ofn{};

private:
    std::wstring m_filter;
};
