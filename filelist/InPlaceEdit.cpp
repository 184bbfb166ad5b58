/*
 * An edit box laid over one cell of the file list, with the cell's text selected, that widens as
 * the user types. Escape, Enter and Tab set what should happen next and then move the focus back
 * to the list. Losing the focus ends the edit: the text, or no text when cancelled, goes to the
 * list's parent, and the editor destroys itself. After Tab or a vertical arrow, the editor then
 * asks the list to edit the next cell.
 */
#include "filelist/InPlaceEdit.h"
#include "filelist/FileListCtrl.h"
#include "winlib/Dpi.h"
#include <algorithm>

namespace {
// Room beside the text: on opening, and as the user types.
const int kOpeningMargin = 20;
const int kTypingMargin = 5;

// Sends the key straight to its window instead of through the dialog's key handling; TRUE tells
// the caller the message is handled.
BOOL DispatchNow(MSG* pMsg)
{
    ::TranslateMessage(pMsg);
    ::DispatchMessageW(pMsg);
    return TRUE;
}
}

// The next cell starts as the edited one; Tab and the vertical arrows move it.
CInPlaceEdit::CInPlaceEdit(int nItem, int nSubItem, const CString& strInitialText)
    : m_nItem(nItem), m_nSubItem(nSubItem), m_strInitialText(strInitialText), m_nNextItem(nItem),
      m_nNextSubItem(nSubItem)
{
}

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
    ON_WM_KILLFOCUS()
    ON_WM_CHAR()
END_MESSAGE_MAP()

// Our windows are bound to their objects once created, so the set-up follows the creation here.
BOOL CInPlaceEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::Create(L"EDIT", dwStyle, rect, pParentWnd, nID))
        return FALSE;
    ShowInitialText();
    return TRUE;
}

void CInPlaceEdit::ShowInitialText()
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(ListFont()), TRUE);
    // Measured with the list's font, just selected, so the width matches the text shown.
    WidenToFit(TextWidth(m_strInitialText), ScaleForWindow(m_hWnd, kOpeningMargin));
    ::SetWindowTextW(m_hWnd, ToWide(m_strInitialText).c_str());
    SetFocus();
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
}

// The keys that end or move the edit are the editor's own, not the dialog's.
BOOL CInPlaceEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN)
        return CEdit::PreTranslateMessage(pMsg);
    switch (pMsg->wParam) {
    case VK_DOWN:
        ++m_nNextItem;
        m_bMoveOn = TRUE;
        FocusList();
        return DispatchNow(pMsg);
    case VK_UP:
        // Up on the first row ends the edit without moving on.
        if (m_nItem > 0) {
            --m_nNextItem;
            m_bMoveOn = TRUE;
        }
        FocusList();
        return DispatchNow(pMsg);
    case VK_RETURN:
    case VK_DELETE:
    case VK_ESCAPE:
    case VK_TAB:
        return DispatchNow(pMsg);
    default:
        // A negative state means Control is held, so its shortcuts reach the editor rather than
        // the dialog.
        if (::GetKeyState(VK_CONTROL) < 0)
            return DispatchNow(pMsg);
        return CEdit::PreTranslateMessage(pMsg);
    }
}

void CInPlaceEdit::OnChar(UINT nChar, UINT, UINT)
{
    switch (nChar) {
    case VK_ESCAPE:
        // The focus change ends the edit, and ReportEnd then sends no text.
        m_bCancelled = TRUE;
        FocusList();
        return;
    case VK_RETURN:
        FocusList();
        return;
    case VK_TAB:
        ++m_nNextSubItem;
        m_bMoveOn = TRUE;
        FocusList();
        return;
    }
    Default();
    // Default has already put the character in, so the width includes it.
    WidenToFit(TextWidth(GetWindowTextString(m_hWnd)), ScaleForWindow(m_hWnd, kTypingMargin));
}

// Whatever took the focus ends the edit.
void CInPlaceEdit::OnKillFocus(HWND)
{
    Default();
    if (CFileListCtrl* list = dynamic_cast<CFileListCtrl*>(FromHandlePermanent(GetParent())))
        ReportEnd(*list);
    DestroyWindow();
}

// The parent answers with the row the edited item now stands at; the next cell follows it there.
void CInPlaceEdit::ReportEnd(CFileListCtrl& list)
{
    std::wstring text = ToWide(GetWindowTextString(m_hWnd));
    LVITEMW item = CFileListCtrl::CellTextItem(m_nItem, m_nSubItem, text);
    if (m_bCancelled)
        item.pszText = nullptr;
    LRESULT answer = list.SendCellNotification(LVN_ENDLABELEDITW, kControlId, item);
    // With item 3 edited and Down pressed, next is 4; if the parent answers 0, next becomes 4 + 0
    // - 3 = 1.
    m_nNextItem += static_cast<int>(answer) - m_nItem;
    if (m_bMoveOn)
        list.RequestCellEdit(m_nNextItem, m_nNextSubItem, kControlId);
}

void CInPlaceEdit::FocusList()
{
    ::SetFocus(GetParent());
}

HFONT CInPlaceEdit::ListFont() const
{
    return reinterpret_cast<HFONT>(::SendMessageW(GetParent(), WM_GETFONT, 0, 0));
}

int CInPlaceEdit::TextWidth(const CString& text)
{
    CClientDC dc(this);
    HFONT oldFont = dc.SelectObject(ListFont());
    SIZE size = dc.GetTextExtent(text);
    dc.SelectObject(oldFont);
    return size.cx;
}

// The editor never becomes narrower.
void CInPlaceEdit::WidenToFit(int textWidth, int margin)
{
    CRect rect;
    GetWindowRect(rect);
    ::MapWindowPoints(nullptr, GetParent(), reinterpret_cast<LPPOINT>(&rect), 2);
    if (textWidth + margin <= rect.Width())
        return;
    CRect list;
    ::GetClientRect(GetParent(), &list);
    // Clipped to the list: left 100, text 180, margin 5 and list right 250 give a right edge of
    // 250.
    int right = std::min<int>(rect.left + textWidth + margin, list.right);
    if (right > rect.right)
        ::MoveWindow(m_hWnd, rect.left, rect.top, right - rect.left, rect.Height(), TRUE);
}
