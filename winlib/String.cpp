/*
 * Converts between the UTF-8 that CString holds and the UTF-16 that Windows calls take, and wraps
 * calls that hand back text. Each conversion first asks Windows for the needed length, then
 * converts into a buffer of exactly that size.
 */
#include "winlib/String.h"
#include "winlib/WinApp.h"
#include <cwctype>

std::wstring ToWide(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // Passing the byte count instead of -1 leaves the terminator out, so the result has no
    // trailing null; a failed call returns 0 and gives an empty string.
    std::wstring text(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, &text[0], static_cast<int>(text.size()));
    return text;
}

CString FromWide(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    std::string utf8(::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, &utf8[0], static_cast<int>(utf8.size()), nullptr, nullptr);
    return CString(utf8);
}

int CString::GetLength() const
{
    // Counts UTF-16 units: "é" is two bytes here but one unit.
    return static_cast<int>(ToWide(m_str).size());
}

BOOL CString::LoadString(UINT nID)
{
    // With a zero size the system hands over where the resource's own text is, and its length.
    const wchar_t* text = nullptr;
    int length = ::LoadStringW(AfxGetResourceHandle(), nID, reinterpret_cast<LPWSTR>(&text), 0);
    *this = length > 0 ? FromWide(std::wstring(text, length)) : CString();
    return length > 0;
}

void CString::FormatMessage1(LPCSTR pszFormat, LPCSTR pszArg1)
{
    std::string result = pszFormat;
    for (size_t at = result.find("%1"); at != std::string::npos; at = result.find("%1", at)) {
        result.replace(at, 2, pszArg1);
        // Skipping past the inserted text keeps a "%1" inside the argument from being replaced
        // again; "Open %1?" with "a.txt" gives "Open a.txt?".
        at += strlen(pszArg1);
    }
    m_str = result;
}

CString GetWindowTextString(HWND hWnd)
{
    // One more than the reported length leaves room for the terminator; fewer may be copied, so
    // the string is cut to the count returned.
    std::wstring text(::GetWindowTextLengthW(hWnd) + 1, L'\0');
    int length = ::GetWindowTextW(hWnd, &text[0], static_cast<int>(text.size()));
    text.resize(length > 0 ? length : 0);
    return FromWide(text);
}

CString SystemErrorText(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    const DWORD length = ::FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring words = length ? std::wstring(text, length) : std::wstring();
    ::LocalFree(text);
    // Drops the trailing line break and period: "Access is denied.\r\n" becomes "Access is
    // denied".
    while (!words.empty() && (iswspace(words.back()) || words.back() == L'.'))
        words.pop_back();
    return words.empty() ? CString("error " + std::to_string(error)) : FromWide(words);
}
