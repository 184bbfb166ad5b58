#pragma once
// CString: an 8-bit string holding UTF-8. Windows takes and gives texts as UTF-16: every call with
// text goes through ToWide and FromWide, the one place where the two meet.
#include <windows.h>
#include <string>

class CString {
public:
    CString() = default;
    CString(const char* psz) : m_str(psz ? psz : "") {}
    CString(const std::string& str) : m_str(str) {}

    operator LPCSTR() const { return m_str.c_str(); }
    // In UTF-16 units, as an edit control counts its text (not in bytes of UTF-8).
    int GetLength() const;
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }

    CString& operator=(const char* psz) { m_str = psz ? psz : ""; return *this; }
    CString& operator+=(const CString& other) { m_str += other.m_str; return *this; }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend bool operator==(const CString& a, const char* b) { return a.m_str == (b ? b : ""); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }

    // Loads a string resource of the program module; FALSE when there is none.
    BOOL LoadString(UINT nID);
    // Replaces each "%1" with the given text, as the framework's prompt formatting does.
    void FormatMessage1(LPCSTR pszFormat, LPCSTR pszArg1);

    const std::string& Str() const { return m_str; }

private:
    std::string m_str;
};

// UTF-8 to UTF-16 and back; a byte sequence that is not UTF-8 becomes U+FFFD.
std::wstring ToWide(const std::string& utf8);
inline std::wstring ToWide(LPCSTR utf8) { return ToWide(std::string(utf8 ? utf8 : "")); }
CString FromWide(const std::wstring& text);

CString GetWindowTextString(HWND hWnd);

// The system's own words for an error code (GetLastError's), without the closing period.
CString SystemErrorText(DWORD error);
