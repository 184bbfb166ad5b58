// The header's mouse: hit tests, the cursor over fixed columns, divider tracking within the column
// limits, and column dragging with a drag window and a drop marker.
#include "flatheader/FHDragWnd.h"
#include "flatheader/FlatHeaderCtrl.h"
#include <exception>
#include <vector>

namespace {
const UINT kPressedItemMask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE | HDI_ORDER;
}

// The hit-test members change only here. While the header holds the capture the system sends no
// WM_NCHITTEST, so from a press to its release they describe the pressed item.
LRESULT CFlatHeaderCtrl::OnNcHitTest(CPoint point)
{
    m_hitTest.pt = point;
    ScreenToClient(&m_hitTest.pt);
    m_iHitItem = HitTest(&m_hitTest);
    if (m_iHitItem >= 0) {
        m_iHitOrder = DisplayOrderOf(m_iHitItem);
        COLUMNLIMITS limits;
        if (GetColumnLimits(m_iHitItem, &limits))
            m_bHitItemSizable = limits.cxMin != limits.cxMax;
    }
    return Default();
}

BOOL CFlatHeaderCtrl::OnSetCursor(HWND, UINT, UINT)
{
    if (m_iHitItem >= 0 && OnDivider() && !m_bHitItemSizable) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}

void CFlatHeaderCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_nMouseFlags = nFlags;
    m_ptMouse = point;
    m_bPressedOnItem = m_iHitItem >= 0;
    if (m_iHitItem < 0) {
        Default();
        return;
    }
    ReadItem(m_iHitItem, kPressedItemMask, &m_pressedItem, m_szPressedText);
    if (OnHeader())
        InvalidateItem(m_iHitItem);
    if (OnDivider()) {
        // The standard control must not start tracking a column that cannot be resized.
        if (!m_bHitItemSizable)
            return;
        ClipCursorToLimits(m_iHitItem);
        m_bTrackingDivider = TRUE;
    }
    Default();
}

// The pointer may not take the divider past the widths the column's limits allow.
void CFlatHeaderCtrl::ClipCursorToLimits(int iItem)
{
    COLUMNLIMITS limits;
    if (!GetColumnLimits(iItem, &limits))
        return;
    if (!(limits.cxMin > 0 || (limits.cxMax > 0 && limits.cxMax >= limits.cxMin)))
        return;
    CRect item, clip;
    GetItemRect(iItem, item);
    ClientToScreen(item);
    ::GetClipCursor(clip);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const int base = cursor.x - item.Width();
    if (limits.cxMin > 0)
        clip.left = base + limits.cxMin;
    if (limits.cxMax > 0)
        clip.right = base + limits.cxMax;
    ::ClipCursor(clip);
}

void CFlatHeaderCtrl::OnLButtonDblClk(UINT, CPoint)
{
    // No automatic sizing of a column that cannot be resized.
    if (m_iHitItem >= 0 && OnDivider() && !m_bHitItemSizable)
        return;
    Default();
}

// The standard control sees pointer movement only while it tracks a divider: it neither hot-tracks
// nor drags columns of its own.
void CFlatHeaderCtrl::OnMouseMove(UINT, CPoint point)
{
    if (!(m_nMouseFlags & MK_LBUTTON) || m_iHitItem < 0)
        return;
    if (m_bTrackingDivider) {
        Default();
        return;
    }
    if (!OnHeader())
        return;
    if (m_bDraggingColumn) {
        if (m_pDragWnd && m_pDragWnd->m_hWnd)
            FollowPointer(point);
        return;
    }
    if (!(GetStyle() & HDS_DRAGDROP) || !m_bPressedOnItem)
        return;
    const int cx = ::GetSystemMetrics(SM_CXDRAG), cy = ::GetSystemMetrics(SM_CYDRAG);
    const CRect dragBox(m_ptMouse.x - cx, m_ptMouse.y - cy, m_ptMouse.x + cx, m_ptMouse.y + cy);
    if (!dragBox.PtInRect(point))
        StartColumnDrag();
}

// A parent that answers HDN_BEGINDRAG with non-zero runs the drag itself: no drag window, and the
// drop position only as it sets it with HDM_SETHOTDIVIDER.
void CFlatHeaderCtrl::StartColumnDrag()
{
    if (NotifyParent(HDN_BEGINDRAG) == 0) {
        try {
            m_pDragWnd = new CFHDragWnd;
            CRect rect;
            GetItemRect(m_iHitItem, rect);
            ClientToScreen(rect);
            m_pDragWnd->CreateForItem(rect, this, m_iHitItem);
        } catch (const std::exception&) {
            // The drag goes on without a window.
        }
    }
    ::SetCapture(m_hWnd);
    m_bDraggingColumn = TRUE;
}

void CFlatHeaderCtrl::FollowPointer(CPoint point)
{
    CRect window;
    m_pDragWnd->GetWindowRect(window);
    CPoint screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    ::SetWindowPos(*m_pDragWnd, HWND_TOP, screen.x - (window.Width() >> 1), screen.y - (window.Height() >> 1), 0, 0,
                   SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    int drop = DropOrderAt(point);
    // Both dividers of the column's own place leave it where it is.
    if (drop == m_iHitOrder || drop == m_iHitOrder + 1)
        drop = -1;
    if (drop != m_iDropOrder) {
        m_iDropOrder = drop;
        InvalidateAll();
    }
}

int CFlatHeaderCtrl::DropOrderAt(CPoint client) const
{
    HDHITTESTINFO hit{};
    hit.pt = client;
    int item = HitTest(&hit);
    if (item < 0)
        return -1;
    CRect rect;
    GetItemRect(item, rect);
    return DisplayOrderOf(item) + (client.x > (rect.left + rect.right) / 2 ? 1 : 0);
}

void CFlatHeaderCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_nMouseFlags = nFlags;
    m_ptMouse = point;
    m_bPressedOnItem = FALSE;
    if (m_iHitItem < 0) {
        Default();
        return;
    }
    if (m_bTrackingDivider) {
        ::ClipCursor(nullptr);
        m_bTrackingDivider = FALSE;
    }
    if (OnHeader()) {
        if (m_bDraggingColumn)
            EndColumnDrag(NotifyParent(HDN_ENDDRAG) == 0);
        else
            InvalidateItem(m_iHitItem);
    }
    Default();
}

void CFlatHeaderCtrl::EndColumnDrag(BOOL bApply)
{
    if (bApply && m_iDropOrder >= 0)
        Reorder();
    CFHDragWnd* dragWnd = m_pDragWnd;
    m_pDragWnd = nullptr;
    delete dragWnd;
    // Cleared first: giving up the capture comes back here through WM_CAPTURECHANGED.
    m_bDraggingColumn = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_iDropOrder = -1;
    InvalidateAll();
}

// Another window took the mouse: whatever the button started ends here, changing nothing.
void CFlatHeaderCtrl::OnCaptureChanged(HWND hWndGainingCapture)
{
    if (hWndGainingCapture != m_hWnd) {
        if (m_bDraggingColumn)
            EndColumnDrag(FALSE);
        if (m_bTrackingDivider) {
            ::ClipCursor(nullptr);
            m_bTrackingDivider = FALSE;
        }
        if (m_nMouseFlags & MK_LBUTTON) {
            m_nMouseFlags &= ~MK_LBUTTON;
            InvalidateAll();
        }
        m_bPressedOnItem = FALSE;
    }
    Default();
}

LRESULT CFlatHeaderCtrl::NotifyParent(UINT code)
{
    HWND parent = GetParent();
    if (!parent)
        return 0;
    NMHEADERW notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    notify.hdr.code = code;
    notify.iItem = m_iHitItem;
    notify.iButton = 0;
    notify.pitem = &m_pressedItem;
    return ::SendMessageW(parent, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

// Moves the dragged column to the divider the marker shows: a drop at display position k puts it
// before the column shown at k, a drop at the item count puts it last.
void CFlatHeaderCtrl::Reorder()
{
    try {
        const int n = GetItemCount();
        std::vector<int> previous(n), order(n);
        GetOrderArray(previous.data(), n);
        const int from = m_iHitOrder, to = m_iDropOrder > n ? n : m_iDropOrder;
        const int target = from < to ? to - 1 : to;
        for (int i = 0, j = 0; i < n; ++i) {
            if (j == from)
                ++j;
            order[i] = i == target ? previous[from] : previous[j++];
        }
        SetOrderArray(n, order.data());
    } catch (const std::exception&) {
        // The order stays as it was.
    }
}

LRESULT CFlatHeaderCtrl::OnSetHotDivider(WPARAM wParam, LPARAM lParam)
{
    if (wParam) {
        CPoint point(LOWORD(lParam), HIWORD(lParam));
        ScreenToClient(&point);
        m_iDropOrder = DropOrderAt(point);
    } else {
        m_iDropOrder = static_cast<int>(lParam);
    }
    InvalidateAll();
    return m_iDropOrder;
}

int CFlatHeaderCtrl::DisplayOrderOf(int iItem) const
{
    HDITEMW item{};
    item.mask = HDI_ORDER;
    GetItem(iItem, &item);
    return item.iOrder;
}

void CFlatHeaderCtrl::InvalidateItem(int iItem)
{
    CRect rect;
    GetItemRect(iItem, rect);
    ::InvalidateRect(m_hWnd, rect, TRUE);
}
