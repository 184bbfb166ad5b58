#pragma once
// The file list's column header, painted by itself: flat items on the button face, thin dividers,
// one raised frame, a pressed look, a sort arrow and a drop marker; with per-column width limits
// and column dragging of its own.
#include "winlib/Controls.h"
#include "winlib/Dpi.h"
#include "winlib/Gdi.h"
#include <vector>

struct COLUMNLIMITS {
    int cxMin; // 0 or less: no minimum
    int cxMax; // 0 or less: no maximum
};

class CFHDragWnd;

class CFlatHeaderCtrl : public CHeaderCtrl {
public:
    CFlatHeaderCtrl();
    ~CFlatHeaderCtrl() override;

    static const int kTextCapacity = 80;

    // The column showing the sort arrow (-1: none) and the arrow's direction; repaints.
    void SetSortColumn(int iColumn, BOOL bAscending);
    int GetSortColumn(BOOL* pbAscending) const;
    BOOL GetColumnLimits(int iItem, COLUMNLIMITS* pLimits) const;
    // Limits the widths the item's divider can be dragged to; equal limits make it fixed.
    BOOL SetColumnLimits(int iItem, const COLUMNLIMITS& limits);

    // Paints the content of one item: image, text, sort arrow and bitmap, by its justification.
    virtual void PaintItem(CDC* pDC, CRect rect, HDITEMW item, BOOL bSort, BOOL bAscending);
    void PaintHeader(CDC* pDC);
    // The outer frame, light above and left, dark below and right, in lines of LineWidth().
    void PaintRaisedFrame(CDC* pDC, CRect rect) const;

    // A size at 96 dpi, at the header's dpi. Taken at each use, never kept: the header follows a
    // change of its display scale at its next paint.
    int Scaled(int pixels) const { return ScaleForWindow(m_hWnd, pixels); }
    // Lines a pixel wide at 96 dpi stay whole pixels, as the system's own borders do: 1 below 192 dpi,
    // 2 from 192. Rounded (2 at 144) they would make the thin dividers heavy.
    int LineWidth() const;

    // Sizes at 96 dpi; painted Scaled().
    int m_cxMargin = 6;
    int m_cxArrow = 8;
    int m_cyArrow = 8;
    int m_iHitItem = -1;
    int m_iHitOrder = -1;
    BOOL m_bHitItemSizable = TRUE;
    HDHITTESTINFO m_hitTest{};
    HDITEMW m_pressedItem{};
    wchar_t m_szPressedText[kTextCapacity] = L"";
    BOOL m_bTrackingDivider = FALSE;
    int m_iDropOrder = -1;
    COLORREF m_crDropMarker = RGB(255, 0, 0);
    BOOL m_bDraggingColumn = FALSE;
    CFHDragWnd* m_pDragWnd = nullptr;
    UINT m_nMouseFlags = 0;
    CPoint m_ptMouse;
    BOOL m_bAscending = FALSE;
    int m_iSortedColumn = -1;
    std::vector<COLUMNLIMITS> m_columnLimits;
    COLORREF m_crHighlight;
    COLORREF m_crShadow;
    COLORREF m_crFace;
    COLORREF m_crText;

protected:
    int PaintItemImage(CDC* pDC, CRect rect, const HDITEMW& item, BOOL bRight);
    int PaintItemBitmap(CDC* pDC, CRect rect, const HDITEMW& item, CBitmap* pBitmap, BITMAP* pInfo, BOOL bRight);
    int PaintItemText(CDC* pDC, CRect rect, const HDITEMW& item);
    int PaintSortArrow(CDC* pDC, CRect rect, BOOL bAscending, BOOL bRight);

    LRESULT OnInsertItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteItem(WPARAM wParam, LPARAM lParam);
    void OnPaint();
    BOOL OnEraseBkgnd(HDC hDC);
    void OnSysColorChange();

    // Tracking and dragging (FlatHeaderTracking.cpp)
    LRESULT OnNcHitTest(CPoint point);
    BOOL OnSetCursor(HWND hWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnCaptureChanged(HWND hWndGainingCapture);
    LRESULT OnSetHotDivider(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ReadSystemColors();
    // Owner-drawn or flat, with the pressed look.
    void PaintWholeItem(CDC* pDC, int iItem, const CRect& rect);
    void PaintDivider(CDC* pDC, const CRect& item);
    void PaintDropMarker(CDC* pDC, int count);
    int DropMarkerX(int count) const;
    BOOL ShowsPressedLook(int iItem) const;
    void PaintLeftJustified(CDC* pDC, CRect& rect, const HDITEMW& item, BOOL bSort, BOOL bAscending, CBitmap* pBitmap,
                            BITMAP* pInfo);
    void PaintRightJustified(CDC* pDC, CRect& rect, const HDITEMW& item, BOOL bSort, BOOL bAscending, CBitmap* pBitmap,
                             BITMAP* pInfo);
    void PaintCentred(CDC* pDC, CRect& rect, const HDITEMW& item, BOOL bSort, BOOL bAscending, CBitmap* pBitmap,
                      BITMAP* pInfo);
    void PaintRightEnd(CDC* pDC, CRect& rect, const HDITEMW& item, BOOL bSort, BOOL bAscending, CBitmap* pBitmap,
                       BITMAP* pInfo);

    BOOL ReadItem(int iItem, UINT mask, HDITEMW* pItem, wchar_t* text) const;
    int DisplayOrderOf(int iItem) const;
    int DropOrderAt(CPoint client) const;
    void ClipCursorToLimits(int iItem);
    void StartColumnDrag();
    void FollowPointer(CPoint point);
    void EndColumnDrag(BOOL bApply);
    LRESULT NotifyParent(UINT code);
    void Reorder();
    void InvalidateItem(int iItem);
    void InvalidateAll() { ::InvalidateRect(m_hWnd, nullptr, TRUE); }
    BOOL OnDivider() const { return (m_hitTest.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) != 0; }
    BOOL OnHeader() const { return (m_hitTest.flags & HHT_ONHEADER) != 0; }
    // A press on an item happened since construction: m_pressedItem holds a real item.
    BOOL m_bPressedOnItem = FALSE;
};
