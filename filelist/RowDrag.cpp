// Reordering the rows by dragging them: an image of the selected rows follows the pointer, the row
// under it is shown as the target, and the list scrolls by itself while the pointer is held above or
// below the rows. On release the dragged rows go, in their order, just after the target.
#include "filelist/FileListCtrl.h"
#include "winlib/Dpi.h"
#include <algorithm>
#include <memory>

namespace {
const UINT_PTR kScrollTimerId = 1;
const UINT kScrollInterval = 100;
enum { kScrollNone = 0, kScrollUp = 1, kScrollDown = 2 };
// The target is the row at this distance (at 96 dpi) from the list's left edge, whatever the pointer's x.
const int kProbeX = 8;
const COLORREF kTransparent = RGB(0, 255, 0);
const UINT kMovedStateBits = LVIS_FOCUSED | LVIS_SELECTED | LVIS_DROPHILITED | LVIS_STATEIMAGEMASK;

int StateImageIndex(UINT state)
{
    return static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
}
}

CDWordArray CFileListCtrl::SelectedRows() const
{
    CDWordArray rows;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        rows.push_back(static_cast<DWORD>(row));
    return rows;
}

// The drop index starts out empty: a drag that never shows a target moves nothing.
void CFileListCtrl::OnBeginDrag(NMHDR* pNMHDR, LRESULT*)
{
    m_nHighlightItem = -1;
    m_nHighlightOldState = 0;
    m_nDropIndex = -1;
    m_dragItems = SelectedRows();
    if (m_dragItems.empty())
        return;
    delete m_pDragImage;
    CPoint hotSpot;
    m_pDragImage = CreateSelectionDragImage(&hotSpot);
    if (!m_pDragImage)
        return;
    m_pDragImage->BeginDrag(0, hotSpot);
    POINT start = reinterpret_cast<const NMLISTVIEW*>(pNMHDR)->ptAction;
    ::ClientToScreen(m_hWnd, &start);
    CImageList::DragEnter(::GetDesktopWindow(), start);
    ::SetCapture(m_hWnd);
    m_bReleaseEndsDrag = true;
}

CImageList* CFileListCtrl::CreateSelectionDragImage(LPPOINT pHotSpot)
{
    const CDWordArray rows = SelectedRows();
    CRect bounds;
    for (DWORD row : rows) {
        CRect rect;
        GetItemRect(static_cast<int>(row), rect, LVIR_BOUNDS);
        ::UnionRect(bounds, bounds, rect);
    }
    CClientDC listDC(this);
    CDC memDC;
    CBitmap bitmap;
    if (!memDC.CreateCompatibleDC(&listDC) || !bitmap.CreateCompatibleBitmap(&listDC, bounds.Width(), bounds.Height()))
        return nullptr;
    HBITMAP oldBitmap = memDC.SelectObject(static_cast<HBITMAP>(bitmap));
    memDC.FillSolidRect(0, 0, bounds.Width(), bounds.Height(), kTransparent);
    for (DWORD row : rows)
        DrawRowImage(&memDC, static_cast<int>(row), CPoint(bounds.left, bounds.top));
    memDC.SelectObject(oldBitmap);

    auto image = std::make_unique<CImageList>();
    if (!image->Create(bounds.Width(), bounds.Height(), ILC_MASK, 0, 1))
        return nullptr;
    image->Add(bitmap, kTransparent);
    if (pHotSpot) {
        ::GetCursorPos(pHotSpot);
        ScreenToClient(pHotSpot);
        pHotSpot->x -= bounds.left;
        pHotSpot->y -= bounds.top;
    }
    return image.release();
}

// Draws the list view's own drag image of a row where the row lies, relative to the origin.
void CFileListCtrl::DrawRowImage(CDC* pDC, int nRow, CPoint origin)
{
    CRect rect;
    GetItemRect(nRow, rect, LVIR_BOUNDS);
    CPoint unused;
    CImageList rowImage;
    if (!rowImage.Attach(CreateDragImage(nRow, &unused)))
        return;
    IMAGEINFO info{};
    rowImage.GetImageInfo(0, &info);
    const SIZE size{info.rcImage.right - info.rcImage.left, rect.Height()};
    rowImage.DrawEx(pDC, 0, CPoint(rect.left - origin.x, rect.top - origin.y), size, CLR_DEFAULT, CLR_DEFAULT, ILD_NORMAL);
}

void CFileListCtrl::OnMouseMove(UINT, CPoint point)
{
    if (!m_pDragImage) {
        StopAutoScroll();
        Default();
        return;
    }
    CPoint screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    CImageList::DragMove(screen);
    // Hidden while the rows change under it, so that it leaves no traces on them.
    CImageList::DragLeave(::GetDesktopWindow());
    HighlightRowAt(point.y);
    ScrollForPointerAt(point.y);
    CImageList::DragEnter(::GetDesktopWindow(), screen);
    Default();
}

// Over the header, outside the list or below the last row the target stays as it is.
void CFileListCtrl::HighlightRowAt(int y)
{
    CRect window;
    GetWindowRect(window);
    CPoint screen(0, y);
    ::ClientToScreen(m_hWnd, &screen);
    const int probeX = ScaleForWindow(m_hWnd, kProbeX);
    if (::WindowFromPoint(CPoint(window.left + probeX, screen.y)) == m_hWnd)
        HighlightDropTarget(HitTest(CPoint(probeX, y)));
}

// Above the rows (over the header) the list scrolls up, below its client area down.
void CFileListCtrl::ScrollForPointerAt(int y)
{
    CRect rows;
    GetClientRect(rows);
    HWND header = GetHeaderCtrl();
    if (header) {
        CRect headerRect;
        ::GetClientRect(header, &headerRect);
        rows.top += headerRect.Height();
    }
    if (y < rows.top)
        StartAutoScroll(kScrollUp);
    else if (y > rows.bottom)
        StartAutoScroll(kScrollDown);
    else
        StopAutoScroll();
}

void CFileListCtrl::HighlightDropTarget(int nItem)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return;
    ClearDropTarget();
    m_nHighlightItem = nItem;
    m_nHighlightOldState = GetItemState(nItem, LVIS_SELECTED);
    SetItemState(nItem, LVIS_SELECTED, LVIS_SELECTED);
    m_nDropIndex = nItem;
    ::UpdateWindow(m_hWnd);
}

void CFileListCtrl::ClearDropTarget()
{
    if (m_nHighlightItem >= 0 && m_nHighlightItem < GetItemCount())
        SetItemState(m_nHighlightItem, m_nHighlightOldState, LVIS_SELECTED);
}

void CFileListCtrl::StartAutoScroll(int nDirection)
{
    if (!m_nScrollTimer)
        m_nScrollTimer = ::SetTimer(m_hWnd, kScrollTimerId, kScrollInterval, nullptr);
    m_nScrollDirection = nDirection;
}

void CFileListCtrl::StopAutoScroll()
{
    if (!m_nScrollTimer)
        return;
    ::KillTimer(m_hWnd, kScrollTimerId);
    m_nScrollTimer = 0;
    m_nScrollDirection = kScrollNone;
}

// Each tick scrolls one line and moves the target one row the same way.
void CFileListCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kScrollTimerId || !m_pDragImage) {
        Default();
        return;
    }
    UINT code = m_nScrollDirection == kScrollDown ? SB_LINEDOWN : SB_LINEUP;
    int target = -1;
    if (m_nScrollDirection == kScrollUp)
        target = m_nDropIndex - 1;
    else if (m_nScrollDirection == kScrollDown)
        target = m_nDropIndex + 1;
    CImageList::DragShowNolock(FALSE);
    SendMessage(WM_VSCROLL, code);
    HighlightDropTarget(target);
    CImageList::DragShowNolock(TRUE);
}

// The drag ends before the capture is let go: losing the capture otherwise cancels the drag.
// The release of a drag, even of one that lost the capture, is no click: the list view's own
// handling would take it for one on the row under the pointer (under Wine it sends NM_CLICK, and
// the main window selects that row).
void CFileListCtrl::OnLButtonUp(UINT, CPoint)
{
    if (m_pDragImage) {
        COwnMove move(*this);
        EndDragTracking();
        ::ReleaseCapture();
        if (m_nDropIndex >= 0)
            MoveDraggedRows();
        else
            ReselectDraggedRows();
    }
    if (m_bReleaseEndsDrag) {
        m_bReleaseEndsDrag = false;
        return;
    }
    Default();
}

// Another window took the mouse (another program came to the front, say): the drag is cancelled.
void CFileListCtrl::OnCaptureChanged(HWND hWndGainingCapture)
{
    if (m_pDragImage && hWndGainingCapture != m_hWnd) {
        COwnMove move(*this);
        EndDragTracking();
        ClearDropTarget();
        ReselectDraggedRows();
    }
    Default();
}

void CFileListCtrl::EndDragTracking()
{
    StopAutoScroll();
    CImageList::DragLeave(::GetDesktopWindow());
    CImageList::EndDrag();
    delete m_pDragImage;
    m_pDragImage = nullptr;
}

// The target was shown as the selection, which a list of single selection takes from the dragged rows.
void CFileListCtrl::ReselectDraggedRows()
{
    for (DWORD row : m_dragItems)
        if (static_cast<int>(row) < GetItemCount())
            SetItemState(static_cast<int>(row), LVIS_SELECTED, LVIS_SELECTED);
}

void CFileListCtrl::MoveDraggedRows()
{
    ClearDropTarget();
    ReselectDraggedRows();
    int drop = m_nDropIndex + 1;
    if (drop < 0 || drop > GetItemCount() - 1)
        drop = GetItemCount();
    m_nDropIndex = drop;
    const int columns = std::max(ColumnCount(), 1);
    for (size_t entry = 0; entry < m_dragItems.size(); ++entry) {
        int row = static_cast<int>(m_dragItems[entry]);
        if (row < 0 || row >= GetItemCount())
            continue;
        row = MoveRow(row, drop, columns);
        CorrectDragEntries(entry, row, drop);
        // The next row goes after this one.
        if (row > drop)
            ++drop;
    }
}

// Inserts a copy of the row at the drop index and deletes the row; returns the index the row had
// just before it was deleted. The row keeps its whole text, icon, item data and state.
int CFileListCtrl::MoveRow(int nRow, int nDrop, int nColumns)
{
    std::wstring text = ToWide(GetItemText(nRow, 0));
    LVITEMW item{};
    item.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    item.stateMask = kMovedStateBits;
    item.iItem = nRow;
    GetItem(&item);
    // A row without a state image counts as checked.
    const bool checked = StateImageIndex(item.state) - 1 != 0;
    SetItemState(nRow, 0, LVIS_SELECTED);
    item.mask |= LVIF_TEXT;
    item.pszText = &text[0];
    item.iItem = nDrop;
    InsertItem(&item);
    if (checked)
        SetItemState(nDrop, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    if (nRow >= nDrop)
        ++nRow;
    for (int column = 1; column < nColumns; ++column)
        SetItemText(nDrop, column, GetItemText(nRow, column));
    DeleteItem(nRow);
    return nRow;
}

// The rows still to move have shifted by the insertion and the deletion of the one just moved.
void CFileListCtrl::CorrectDragEntries(size_t nFrom, int nMovedRow, int nDrop)
{
    for (size_t entry = nFrom; entry < m_dragItems.size(); ++entry) {
        int row = static_cast<int>(m_dragItems[entry]);
        if (nMovedRow < row && row < nDrop)
            m_dragItems[entry] = static_cast<DWORD>(row - 1);
        else if (nDrop < row && row < nMovedRow)
            m_dragItems[entry] = static_cast<DWORD>(row + 1);
    }
}
