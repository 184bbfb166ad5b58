#include "app/StaticLink.h"
#include <shellapi.h>

COLORREF CStaticLink::s_unvisitedColor = RGB(0, 0, 255);
COLORREF CStaticLink::s_visitedColor = RGB(128, 0, 128);
HCURSOR CStaticLink::s_hLinkCursor = nullptr;
BOOL CStaticLink::s_bCursorTried = FALSE;

namespace {
const int kWindowsHelpHandCursor = 106;
}

HINSTANCE CLinkTarget::Open() const
{
    if (IsEmpty())
        return nullptr;
    return ::ShellExecuteW(nullptr, L"open", ToWide(*this).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

CStaticLink::CStaticLink(LPCSTR lpText, BOOL bDeleteOnDestroy)
    : m_target(lpText), m_textColor(s_unvisitedColor), m_bDeleteSelf(bDeleteOnDestroy)
{
}

BEGIN_MESSAGE_MAP(CStaticLink, CStatic)
    ON_WM_NCHITTEST()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

// Only plain text statics (left, centred or right) are drawn as links; anything else stays as the
// parent colours it.
HBRUSH CStaticLink::CtlColor(HDC hDC, UINT)
{
    if ((GetStyle() & 0xFF) > SS_RIGHT)
        return nullptr;
    if (!m_linkFont.m_hObject)
        MakeLinkFont();
    ::SelectObject(hDC, m_linkFont.m_hObject);
    ::SetTextColor(hDC, m_textColor);
    ::SetBkMode(hDC, TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

// Some static controls (Wine's among them) select their own font after asking for colours, so the
// control is also given the underlined font to draw with.
void CStaticLink::MakeLinkFont()
{
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)), sizeof font, &font);
    font.lfUnderline = TRUE;
    m_linkFont.CreateFontIndirect(&font);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_linkFont.m_hObject), FALSE);
}

// A static without SS_NOTIFY lets the mouse through; the link wants its clicks and cursor.
LRESULT CStaticLink::OnNcHitTest(CPoint)
{
    return HTCLIENT;
}

void CStaticLink::OnLButtonDown(UINT, CPoint)
{
    if (m_target.IsEmpty())
        m_target = GetWindowTextString(m_hWnd);
    if (m_target.IsEmpty())
        return;
    if (reinterpret_cast<UINT_PTR>(m_target.Open()) > 32) {
        m_textColor = s_visitedColor;
        Invalidate(TRUE);
    } else {
        ::MessageBeep(MB_OK);
    }
}

BOOL CStaticLink::OnSetCursor(HWND, UINT, UINT)
{
    if (!s_hLinkCursor && !s_bCursorTried) {
        s_hLinkCursor = LoadLinkCursor();
        s_bCursorTried = TRUE;
    }
    if (!s_hLinkCursor)
        return FALSE;
    ::SetCursor(s_hLinkCursor);
    return TRUE;
}

// The hand of the Windows Help program; where that program is missing (as under Wine, and on
// current Windows) the system's own hand.
HCURSOR CStaticLink::LoadLinkCursor()
{
    wchar_t path[MAX_PATH + 16] = L"";
    UINT length = ::GetWindowsDirectoryW(path, MAX_PATH);
    HCURSOR cursor = nullptr;
    if (length && length < MAX_PATH) {
        lstrcatW(path, L"\\winhlp32.exe");
        if (HMODULE help = ::LoadLibraryW(path)) {
            if (HCURSOR hand = ::LoadCursorW(help, MAKEINTRESOURCEW(kWindowsHelpHandCursor)))
                cursor = static_cast<HCURSOR>(::CopyIcon(hand));
            ::FreeLibrary(help);
        }
    }
    return cursor ? cursor : ::LoadCursorW(nullptr, IDC_HAND);
}

void CStaticLink::PostNcDestroy()
{
    if (m_bDeleteSelf)
        delete this;
}
