/*
 * Paints a header control itself: flat items in display order, a divider between each pair, a
 * raised frame and, during a column drag, a drop marker. Owner-drawn items are handed to DrawItem.
 * Every item has a column-limits record, which is kept in step with the control's items by
 * handling its insert and delete messages. The system colours are cached and read again when they
 * change, and line widths follow the window's dpi. Paint reads the sort column, the drag state and
 * the pressed item set by the other handlers.
 */
#include "flatheader/FlatHeaderCtrl.h"
#include "flatheader/FHDragWnd.h"
#include "flatheader/MemDC.h"
#include <algorithm>

namespace {
const COLUMNLIMITS kDefaultLimits = {0, -1};
const int kRecordGrowth = 8;
}

CFlatHeaderCtrl::CFlatHeaderCtrl()
{
    // The pressed item's text reads into the object's own buffer, so it needs no allocation.
    m_pressedItem.pszText = m_szPressedText;
    m_pressedItem.cchTextMax = kTextCapacity;
    m_columnLimits.reserve(kRecordGrowth);
    ReadSystemColors();
}

CFlatHeaderCtrl::~CFlatHeaderCtrl()
{
    // The drag window deletes its own object once its window is gone.
    if (m_pDragWnd)
        m_pDragWnd->DestroyWindow();
    m_pDragWnd = nullptr;
}

BEGIN_MESSAGE_MAP(CFlatHeaderCtrl, CHeaderCtrl)
    ON_MESSAGE(HDM_INSERTITEMW, OnInsertItem)
    ON_MESSAGE(HDM_DELETEITEM, OnDeleteItem)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_NCHITTEST()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(HDM_SETHOTDIVIDER, OnSetHotDivider)
END_MESSAGE_MAP()

void CFlatHeaderCtrl::ReadSystemColors()
{
    m_crHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_crFace = ::GetSysColor(COLOR_BTNFACE);
    m_crText = ::GetSysColor(COLOR_BTNTEXT);
}

void CFlatHeaderCtrl::SetSortColumn(int iColumn, BOOL bAscending)
{
    m_bAscending = bAscending;
    m_iSortedColumn = iColumn;
    InvalidateAll();
}

int CFlatHeaderCtrl::GetSortColumn(BOOL* pbAscending) const
{
    if (pbAscending)
        *pbAscending = m_bAscending;
    return m_iSortedColumn;
}

BOOL CFlatHeaderCtrl::GetColumnLimits(int iItem, COLUMNLIMITS* pLimits) const
{
    // When an index has no record, FALSE is returned and *pLimits is left untouched.
    if (iItem < 0 || iItem >= static_cast<int>(m_columnLimits.size()))
        return FALSE;
    *pLimits = m_columnLimits[iItem];
    return TRUE;
}

BOOL CFlatHeaderCtrl::SetColumnLimits(int iItem, const COLUMNLIMITS& limits)
{
    if (iItem < 0 || iItem >= static_cast<int>(m_columnLimits.size()))
        return FALSE;
    m_columnLimits[iItem] = limits;
    return TRUE;
}

// The records stay parallel to the items: the new record goes where the control put the item, which
// limits an index past the end to the item count.
LRESULT CFlatHeaderCtrl::OnInsertItem(WPARAM, LPARAM)
{
    // The control returns the new item's index, or -1 when the insertion fails, in which case no
    // record is added.
    LRESULT index = Default();
    if (index >= 0 && index <= static_cast<LRESULT>(m_columnLimits.size())) {
        if (m_columnLimits.size() == m_columnLimits.capacity())
            m_columnLimits.reserve(m_columnLimits.capacity() + kRecordGrowth);
        m_columnLimits.insert(m_columnLimits.begin() + index, kDefaultLimits);
    }
    return index;
}

LRESULT CFlatHeaderCtrl::OnDeleteItem(WPARAM wParam, LPARAM)
{
    int index = static_cast<int>(wParam);
    // The record is removed before the control deletes its item, and an index out of range leaves
    // the records as they are.
    if (index >= 0 && index < static_cast<int>(m_columnLimits.size()))
        m_columnLimits.erase(m_columnLimits.begin() + index);
    return Default();
}

void CFlatHeaderCtrl::OnPaint()
{
    CPaintDC dc(this);
    CMemDC memDC(&dc);
    PaintHeader(&memDC);
}

BOOL CFlatHeaderCtrl::OnEraseBkgnd(HDC)
{
    return TRUE;
}

void CFlatHeaderCtrl::OnSysColorChange()
{
    Default();
    ReadSystemColors();
}

void CFlatHeaderCtrl::PaintHeader(CDC* pDC)
{
    CRect clip, client;
    // Only the clip box is filled, so a partial repaint leaves the rest of the header as it is.
    if (pDC->GetClipBox(clip) == ERROR)
        return;
    GetClientRect(client);
    pDC->FillSolidRect(clip, m_crFace);
    int count = GetItemCount();

    HFONT oldFont = pDC->SelectObject(GetFont());
    pDC->SetBkColor(m_crFace);
    pDC->SetTextColor(m_crText);

    int total = 0;
    // Walking in display order keeps the painting right after columns have been reordered.
    for (int order = 0; order < count; ++order) {
        int index = OrderToIndex(order);
        CRect item;
        GetItemRect(index, item);
        // Items outside the clip box are skipped, but their widths still count toward the frame's
        // total.
        if (item.right >= clip.left && item.left <= clip.right) {
            PaintWholeItem(pDC, index, item);
            if (order < count - 1)
                PaintDivider(pDC, item);
        }
        total += item.Width();
    }
    // The frame's dark right edge stands where a divider's light line would after the last item.
    if (total > 0)
        PaintRaisedFrame(pDC, CRect(client.left, client.top, client.left + total + LineWidth(), client.bottom));
    if (m_iDropOrder >= 0 && count > 0)
        PaintDropMarker(pDC, count);
    pDC->SelectObject(oldFont);
}

void CFlatHeaderCtrl::PaintRaisedFrame(CDC* pDC, CRect rect) const
{
    // Draws LineWidth nested rectangles, one pixel apart, giving a frame that many pixels thick,
    // with a light top and left and a dark bottom and right.
    for (int line = LineWidth(); line > 0; --line) {
        pDC->Draw3dRect(rect, m_crHighlight, m_crShadow);
        ::InflateRect(rect, -1, -1);
    }
}

int CFlatHeaderCtrl::LineWidth() const
{
    // Integer division of the dpi, never less than one pixel.
    return std::max(1, static_cast<int>(GetWindowDpi(m_hWnd) / kDefaultDpi));
}

void CFlatHeaderCtrl::PaintWholeItem(CDC* pDC, int index, const CRect& rect)
{
    wchar_t text[kTextCapacity] = L"";
    HDITEMW item{};
    ReadItem(index, HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE, &item, text);
    // An owner-drawn item gets only what DrawItem paints, with no margins and no pressed look.
    if (item.fmt & HDF_OWNERDRAW) {
        DRAWITEMSTRUCT draw{ODT_HEADER, static_cast<UINT>(::GetDlgCtrlID(m_hWnd)), static_cast<UINT>(index),
                            ODA_DRAWENTIRE, 0, m_hWnd, pDC->m_hDC, rect, 0};
        DrawItem(&draw);
        return;
    }
    const int margin = Scaled(m_cxMargin);
    CRect content(rect.left + margin, rect.top, rect.right - margin, rect.bottom);
    PaintItem(pDC, content, item, index == m_iSortedColumn, m_bAscending);
    if (ShowsPressedLook(index))
        pDC->InvertRect(rect);
}

BOOL CFlatHeaderCtrl::ShowsPressedLook(int iItem) const
{
    // True only while the left button is held on the item that was hit, and OnHeader holds.
    return (m_nMouseFlags & MK_LBUTTON) && m_iHitItem == iItem && OnHeader();
}

// A dark line at the item's right edge and a light one just past it, short of the top and bottom.
void CFlatHeaderCtrl::PaintDivider(CDC* pDC, const CRect& item)
{
    // With an item height of 20 and an inset of 2, each line is 16 pixels high.
    const int width = LineWidth(), inset = Scaled(2), height = item.Height() - 2 * inset;
    pDC->FillSolidRect(item.right - width, item.top + inset, width, height, m_crShadow);
    pDC->FillSolidRect(item.right, item.top + inset, width, height, m_crHighlight);
}

int CFlatHeaderCtrl::DropMarkerX(int count) const
{
    CRect rect;
    // A drop before an item marks one pixel left of its edge, while a drop order equal to count
    // marks the right edge of the last item in display order.
    if (m_iDropOrder < count) {
        GetItemRect(OrderToIndex(m_iDropOrder), rect);
        return rect.left - 1;
    }
    GetItemRect(OrderToIndex(count - 1), rect);
    return rect.right;
}

void CFlatHeaderCtrl::PaintDropMarker(CDC* pDC, int count)
{
    int x = DropMarkerX(count);
    CRect client;
    GetClientRect(client);
    int b = client.bottom;
    CPen pen;
    CBrush brush;
    pen.CreatePen(PS_SOLID, 1, m_crDropMarker);
    brush.CreateSolidBrush(m_crDropMarker);
    HPEN oldPen = pDC->SelectObject(static_cast<HPEN>(pen));
    HBRUSH oldBrush = pDC->SelectObject(static_cast<HBRUSH>(brush));
    // Two triangles pointing at the divider from the bottom and the top edge. Their outline stays a
    // pixel wide: it only edges a triangle filled in its own colour.
    const int reach = Scaled(4); // half the base and the height
    // With x = 100, a bottom of 20 and a reach of 4, the triangle's points are (96,19), (100,15)
    // and (104,19).
    const POINT up[3] = {{x - reach, b - 1}, {x, b - 1 - reach}, {x + reach, b - 1}};
    const POINT down[3] = {{x - reach, 0}, {x, reach}, {x + reach, 0}};
    pDC->Polygon(up, 3);
    pDC->Polygon(down, 3);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

BOOL CFlatHeaderCtrl::ReadItem(int iItem, UINT mask, HDITEMW* pItem, wchar_t* text) const
{
    pItem->mask = mask;
    // The caller's buffer must hold kTextCapacity wide characters.
    pItem->pszText = text;
    pItem->cchTextMax = kTextCapacity;
    return GetItem(iItem, pItem);
}
