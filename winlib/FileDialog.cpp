#include "winlib/FileDialog.h"
#include <algorithm>
#include <cwchar>

CFileDialog::CFileDialog(DWORD dwFlags, LPCWSTR lpszFilter, HWND hWndParent) : m_filter(lpszFilter)
{
    // "Name|pattern||" becomes the system's "Name\0pattern\0\0".
    std::replace(m_filter.begin(), m_filter.end(), L'|', L'\0');
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hwndOwner = hWndParent;
    m_ofn.lpstrFilter = m_filter.c_str();
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal()
{
    return ::GetOpenFileNameW(&m_ofn) ? IDOK : IDCANCEL;
}

// A single choice is one full path; a multiple one is the folder followed by the file names,
// each ended by a zero, the list ended by another.
POSITION CFileDialog::GetStartPosition() const
{
    return m_ofn.lpstrFile && *m_ofn.lpstrFile ? m_ofn.lpstrFile : nullptr;
}

std::wstring CFileDialog::GetNextPathName(POSITION& pos) const
{
    const wchar_t* buffer = m_ofn.lpstrFile;
    const wchar_t* afterFolder = buffer + wcslen(buffer) + 1;
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || *afterFolder == L'\0') {
        pos = nullptr;
        return buffer;
    }
    if (pos == buffer)
        pos = afterFolder;
    std::wstring folder = buffer;
    if (folder.back() != L'\\')
        folder += L'\\';
    std::wstring path = folder + pos;
    pos += wcslen(pos) + 1;
    if (*pos == L'\0')
        pos = nullptr;
    return path;
}
