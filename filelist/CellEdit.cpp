// Editing a cell in place, offered to the parent window: it allows an edit by answering the request
// with 2, and it applies the edited text itself.
#include "filelist/FileListCtrl.h"
#include "filelist/InPlaceEdit.h"
#include "winlib/Dpi.h"
#include <algorithm>
#include <vector>

namespace {
const LRESULT kEditAllowed = 2;
const int kNarrowestEditableColumn = 5;
// The editor starts a little inside the cell.
const int kEditorIndent = 4;
const DWORD kEditorStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
}

BOOL CFileListCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F2)
        RequestCellEdit(GetNextItem(-1, LVNI_FOCUSED), 0, ::GetDlgCtrlID(m_hWnd));
    if (pMsg->hwnd == m_hWnd && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        RelayToPathTip(pMsg);
    return CListCtrl::PreTranslateMessage(pMsg);
}

void CFileListCtrl::RequestCellEdit(int nItem, int nSubItem, UINT_PTR nIdFrom)
{
    std::wstring text = ToWide(GetItemText(nItem, nSubItem));
    if (SendCellNotification(LVN_BEGINLABELEDITW, nIdFrom, CellTextItem(nItem, nSubItem, text)) == kEditAllowed)
        BeginCellEdit(nItem, nSubItem);
}

LVITEMW CFileListCtrl::CellTextItem(int nItem, int nSubItem, std::wstring& text)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = &text[0];
    item.cchTextMax = static_cast<int>(text.size());
    return item;
}

// The message comes from the list; only a request that an editor makes carries the editor's id.
LRESULT CFileListCtrl::SendCellNotification(UINT code, UINT_PTR nIdFrom, const LVITEMW& item)
{
    NMLVDISPINFOW info{};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = nIdFrom;
    info.hdr.code = code;
    info.item = item;
    WPARAM wParam = code == LVN_BEGINLABELEDITW ? nIdFrom : ::GetDlgCtrlID(m_hWnd);
    return ::SendMessageW(GetParent(), WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(&info));
}

CInPlaceEdit* CFileListCtrl::BeginCellEdit(int nItem, int nSubItem)
{
    if (!EnsureVisible(nItem, TRUE))
        return nullptr;
    if (nSubItem >= ColumnCount() || GetColumnWidth(nSubItem) < ScaleForWindow(m_hWnd, kNarrowestEditableColumn))
        return nullptr;
    const CRect rect = CellEditorRect(nItem, nSubItem);
    auto* edit = new CInPlaceEdit(nItem, nSubItem, GetItemText(nItem, nSubItem));
    if (!edit->Create(kEditorStyle | EditorAlignment(nSubItem), rect, this, CInPlaceEdit::kControlId)) {
        delete edit;
        return nullptr;
    }
    return edit;
}

// A cell out of view to the left or right is first scrolled to the list's left edge, or as near as
// the list scrolls: the row is measured again.
CRect CFileListCtrl::CellEditorRect(int nItem, int nSubItem)
{
    const int offset = ColumnOffset(nSubItem);
    CRect row;
    GetItemRect(nItem, row, LVIR_BOUNDS);
    CRect client;
    GetClientRect(client);
    if (row.left + offset < 0 || row.left + offset > client.right) {
        Scroll(row.left + offset, 0);
        GetItemRect(nItem, row, LVIR_BOUNDS);
    }
    const int left = row.left + offset + ScaleForWindow(m_hWnd, kEditorIndent);
    return CRect(left, row.top, std::min<int>(left + GetColumnWidth(nSubItem), client.right), row.bottom);
}

// The widths of the columns shown left of this one.
int CFileListCtrl::ColumnOffset(int nSubItem) const
{
    std::vector<int> order(ColumnCount());
    GetColumnOrderArray(order.data(), static_cast<int>(order.size()));
    int offset = 0;
    for (int column : order) {
        if (column == nSubItem)
            break;
        offset += GetColumnWidth(column);
    }
    return offset;
}

DWORD CFileListCtrl::EditorAlignment(int nSubItem) const
{
    LVCOLUMNW column{};
    column.mask = LVCF_FMT;
    GetColumn(nSubItem, &column);
    switch (column.fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return ES_RIGHT;
    case LVCFMT_CENTER: return ES_CENTER;
    default: return ES_LEFT;
    }
}
