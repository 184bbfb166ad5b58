// Each row's path drawn cut in the middle, so that the file name at its end stays in sight however
// narrow the column: the list view draws the row (background, icon, focus, lines) and its text cut at
// the end, then the text is drawn again over it, cut the way Windows shortens paths. The row's own
// text stays the whole path. Hovering a cut path shows it whole in a tip of the list's own (the list
// view's info tips are not sent everywhere). The column follows the list's width until the user sizes
// it.
#include "filelist/FileListCtrl.h"
#include "winlib/Dpi.h"
#include <algorithm>

namespace {
// The room the list view leaves between a column's edges and its text.
const int kTextMargin = 2;
const UINT kPathFormat = DT_PATH_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
}

void CFileListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYPOSTPAINT;
        break;
    case CDDS_ITEMPOSTPAINT:
        DrawRowPath(draw->nmcd.hdc, static_cast<int>(draw->nmcd.dwItemSpec), draw->nmcd.uItemState);
        break;
    }
}

// The band the text stands in: inside the focus rectangle, with the list view's margins.
CRect CFileListCtrl::PathTextRect(int nRow) const
{
    CRect rect;
    GetItemRect(nRow, rect, LVIR_LABEL);
    const int margin = ScaleForWindow(m_hWnd, kTextMargin);
    rect.left += margin;
    rect.right -= margin;
    rect.top += 1;
    rect.bottom -= 1;
    return rect;
}

// The colours the list view gives a row's text: the selection's while the list has the focus, the
// button face's where it shows the selection without the focus, else its own.
CFileListCtrl::TextColours CFileListCtrl::RowTextColours(UINT nItemState) const
{
    if (nItemState & CDIS_SELECTED) {
        if (::GetFocus() == m_hWnd)
            return {::GetSysColor(COLOR_HIGHLIGHTTEXT), ::GetSysColor(COLOR_HIGHLIGHT)};
        if (GetStyle() & LVS_SHOWSELALWAYS)
            return {::GetSysColor(COLOR_BTNTEXT), ::GetSysColor(COLOR_BTNFACE)};
    }
    const auto orDefault = [](LRESULT colour, int sysColour) {
        const COLORREF value = static_cast<COLORREF>(colour);
        return value == CLR_DEFAULT || value == CLR_NONE ? ::GetSysColor(sysColour) : value;
    };
    COLORREF background = static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR));
    if (background == CLR_NONE || background == CLR_DEFAULT)
        background = static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR));
    return {orDefault(SendMessage(LVM_GETTEXTCOLOR), COLOR_WINDOWTEXT), orDefault(background, COLOR_WINDOW)};
}

void CFileListCtrl::DrawRowPath(HDC hDC, int nRow, UINT nItemState)
{
    CRect rect = PathTextRect(nRow);
    if (::IsRectEmpty(rect))
        return;
    CDC dc;
    dc.Attach(hDC);
    const TextColours colours = RowTextColours(nItemState);
    dc.FillSolidRect(rect, colours.background);
    HFONT oldFont = dc.SelectObject(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    const COLORREF oldText = dc.SetTextColor(colours.text);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    dc.DrawText(GetItemText(nRow, 0), rect, kPathFormat);
    ::SetBkMode(dc, oldMode);
    dc.SetTextColor(oldText);
    dc.SelectObject(oldFont);
    dc.Detach();
}

// A path is cut where its whole text is wider than its band.
bool CFileListCtrl::IsPathCut(int nRow) const
{
    const CRect rect = PathTextRect(nRow);
    CClientDC dc(const_cast<CFileListCtrl*>(this));
    HFONT oldFont = dc.SelectObject(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    const int width = dc.GetTextExtent(GetItemText(nRow, 0)).cx;
    dc.SelectObject(oldFont);
    return width > rect.Width();
}

void CFileListCtrl::CreatePathTip()
{
    m_hPathTip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                   AfxGetInstanceHandle(), nullptr);
    TTTOOLINFOW tool = PathTool();
    ::SendMessageW(m_hPathTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

TTTOOLINFOW CFileListCtrl::PathTool() const
{
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_hWnd;
    tool.uId = kPathTipId;
    return tool;
}

// The tip covers the row under the pointer while its path is cut, and nothing otherwise; a row drag
// shows none.
void CFileListCtrl::RelayToPathTip(MSG* pMsg)
{
    if (!m_hPathTip || m_pDragImage)
        return;
    if (pMsg->message == WM_MOUSEMOVE) {
        const int row = HitTest(CPoint(pMsg->lParam));
        const int tipRow = row >= 0 && IsPathCut(row) ? row : -1;
        if (tipRow != m_nPathTipRow) {
            m_nPathTipRow = tipRow;
            ::SendMessageW(m_hPathTip, TTM_POP, 0, 0);
            TTTOOLINFOW tool = PathTool();
            std::wstring text = ToWide(tipRow >= 0 ? GetItemText(tipRow, 0) : CString());
            tool.lpszText = &text[0];
            if (tipRow >= 0)
                GetItemRect(tipRow, &tool.rect, LVIR_LABEL);
            ::SendMessageW(m_hPathTip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
            ::SendMessageW(m_hPathTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    ::SendMessageW(m_hPathTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
}

void CFileListCtrl::KeepColumnFillingWidth(int nCol)
{
    m_nFillingColumn = nCol;
    CRect client;
    GetClientRect(client);
    m_cxFilledWidth = client.Width();
}

// The column takes what the list's width gains or loses, never wider than the list. The rows are
// drawn anew: the list view repaints only the part it uncovers, and a path is cut for its whole width.
void CFileListCtrl::OnSize(UINT, int cx, int)
{
    Default();
    Invalidate();
    if (m_nFillingColumn < 0 || cx <= 0 || cx == m_cxFilledWidth)
        return;
    const int width = GetColumnWidth(m_nFillingColumn) + cx - m_cxFilledWidth;
    m_cxFilledWidth = cx;
    SetColumnWidth(m_nFillingColumn, std::clamp(width, 0, cx));
}

void CFileListCtrl::OnColumnWidthChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = Default();
    Invalidate();
}

// A divider dragged or double-clicked by the user: the column keeps the width given to it.
void CFileListCtrl::OnColumnSizedByUser(NMHDR*, LRESULT* pResult)
{
    m_nFillingColumn = -1;
    *pResult = Default();
}
