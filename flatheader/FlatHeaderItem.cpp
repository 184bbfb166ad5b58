// The content of one header item: image, text, sort arrow and bitmap, laid out by its justification.
#include "flatheader/FlatHeaderCtrl.h"

namespace {
int HalfTowardsZero(int value)
{
    return value / 2;
}

// Each sum is halved on its own before subtracting: a rect from 0 to 21 and a height of 8 give 10
// - 4 = 6, leaving 6 pixels above and 7 below.
int VerticallyCentred(const CRect& rect, int height)
{
    return HalfTowardsZero(rect.top + rect.bottom) - HalfTowardsZero(height);
}

// The part's left edge when it goes at the right or the left end of the room.
int PartLeft(const CRect& rect, int width, BOOL bRight)
{
    return bRight ? rect.right - width : rect.left;
}

// Moves the left edge past a part that took room, with the margin after it.
void AdvanceLeft(CRect& rect, int width, int margin)
{
    if (width > 0)
        rect.left += width + margin;
}

// The mirror of AdvanceLeft for parts placed at the right end; a part that painted nothing leaves
// the edge and its margin alone.
void AdvanceRight(CRect& rect, int width, int margin)
{
    if (width > 0)
        rect.right -= width + margin;
}

// An embossed outline: light right side, dark left side, and a light base below for ascending,
// a dark one above for descending. Lines leave out their end points.
void PaintArrowOutline(CDC* pDC, const CRect& box, BOOL bAscending, HPEN highlight, HPEN shadow)
{
    // c is the apex column's offset: a box 8 wide gives c = 3, so the light side runs from x0 + 4
    // down to x0 + 7 and the dark side from x0 + 3 down to x0.
    const int x0 = box.left, aw = box.Width(), c = (aw - 1) >> 1;
    const int top = box.top, bottom = box.bottom - 1;
    const int apexY = bAscending ? top : bottom, baseY = bAscending ? bottom : top;
    pDC->SelectObject(highlight);
    pDC->MoveTo(x0 + c + 1, apexY);
    pDC->LineTo(x0 + aw - 1, baseY);
    if (bAscending)
        pDC->LineTo(x0, baseY);
    pDC->SelectObject(shadow);
    pDC->MoveTo(x0 + c, apexY);
    pDC->LineTo(x0, baseY);
    if (!bAscending)
        pDC->LineTo(x0 + aw, baseY);
}
} // namespace

void CFlatHeaderCtrl::PaintItem(CDC* pDC, CRect rect, HDITEMW item, BOOL bSort, BOOL bAscending)
{
    CBitmap bitmap;
    BITMAP info{};
    CBitmap* pBitmap = nullptr;
    if ((item.fmt & HDF_BITMAP) && item.hbm) {
        // Wrapped only to read its size and to select it for the copy; without HDF_BITMAP or a
        // handle, pBitmap stays null and no bitmap is painted.
        bitmap.Attach(item.hbm);
        bitmap.GetBitmap(&info);
        pBitmap = &bitmap;
    }
    switch (item.fmt & HDF_JUSTIFYMASK) {
    case HDF_LEFT: PaintLeftJustified(pDC, rect, item, bSort, bAscending, pBitmap, &info); break;
    case HDF_RIGHT: PaintRightJustified(pDC, rect, item, bSort, bAscending, pBitmap, &info); break;
    case HDF_CENTER: PaintCentred(pDC, rect, item, bSort, bAscending, pBitmap, &info); break;
    default: break;
    }
    // The bitmap belongs to the item.
    bitmap.Detach();
}

void CFlatHeaderCtrl::PaintLeftJustified(CDC* pDC, CRect& rect, const HDITEMW& item, BOOL bSort, BOOL bAscending,
                                         CBitmap* pBitmap, BITMAP* pInfo)
{
    // At 96 dpi the margin is 6 and the arrow room is 8 + 6 = 14; without a sort arrow no room is
    // kept.
    const int m = Scaled(m_cxMargin), arrowRoom = bSort ? Scaled(m_cxArrow) + m : 0;
    AdvanceLeft(rect, PaintItemImage(pDC, rect, item, FALSE), m);
    // Narrowed only while the text is drawn, so an ellipsis shortens the text instead of pushing
    // the arrow out: a rect from 0 to 120 with an image 16 wide leaves text room from 22 to 106.
    rect.right -= arrowRoom;
    AdvanceLeft(rect, PaintItemText(pDC, rect, item), m);
    // Restored so the arrow follows right after the text and the bitmap takes the right end of
    // what is left.
    rect.right += arrowRoom;
    if (bSort)
        rect.left += PaintSortArrow(pDC, rect, bAscending, FALSE) + m;
    PaintItemBitmap(pDC, rect, item, pBitmap, pInfo, TRUE);
}

void CFlatHeaderCtrl::PaintRightJustified(CDC* pDC, CRect& rect, const HDITEMW& item, BOOL bSort, BOOL bAscending,
                                          CBitmap* pBitmap, BITMAP* pInfo)
{
    const BOOL bitmapOnRight = (item.fmt & HDF_BITMAP_ON_RIGHT) != 0;
    const int m = Scaled(m_cxMargin);
    if (!bitmapOnRight)
        AdvanceLeft(rect, PaintItemBitmap(pDC, rect, item, pBitmap, pInfo, FALSE), m);
    AdvanceLeft(rect, PaintItemImage(pDC, rect, item, FALSE), m);
    // The right end gets the bitmap only when HDF_BITMAP_ON_RIGHT puts it there; otherwise it was
    // painted at the left above.
    PaintRightEnd(pDC, rect, item, bSort, bAscending, bitmapOnRight ? pBitmap : nullptr, pInfo);
}

void CFlatHeaderCtrl::PaintCentred(CDC* pDC, CRect& rect, const HDITEMW& item, BOOL bSort, BOOL bAscending,
                                   CBitmap* pBitmap, BITMAP* pInfo)
{
    AdvanceLeft(rect, PaintItemImage(pDC, rect, item, FALSE), Scaled(m_cxMargin));
    // HDF_BITMAP_ON_RIGHT is not consulted here: a centred item's bitmap always goes at the right
    // end, and DT_CENTER centres the text in what remains.
    PaintRightEnd(pDC, rect, item, bSort, bAscending, pBitmap, pInfo);
}

// The bitmap outermost at the right, then the arrow, then the text in what remains. The room kept
// for the arrow stops the bitmap from taking its place.
void CFlatHeaderCtrl::PaintRightEnd(CDC* pDC, CRect& rect, const HDITEMW& item, BOOL bSort, BOOL bAscending,
                                    CBitmap* pBitmap, BITMAP* pInfo)
{
    const int m = Scaled(m_cxMargin), arrowRoom = bSort ? Scaled(m_cxArrow) + m : 0;
    // The bitmap is offered the room less the arrow's, so a bitmap that fits only by taking the
    // arrow's place is skipped.
    rect.left += arrowRoom;
    AdvanceRight(rect, PaintItemBitmap(pDC, rect, item, pBitmap, pInfo, TRUE), m);
    rect.left -= arrowRoom;
    if (bSort)
        rect.right -= PaintSortArrow(pDC, rect, bAscending, TRUE) + 2 * m;
    PaintItemText(pDC, rect, item);
}

int CFlatHeaderCtrl::PaintItemImage(CDC* pDC, CRect rect, const HDITEMW& item, BOOL bRight)
{
    HIMAGELIST images = GetImageList();
    IMAGEINFO info{};
    if (!(item.fmt & HDF_IMAGE) || !images || !::ImageList_GetImageInfo(images, item.iImage, &info))
        return 0;
    const int w = info.rcImage.right - info.rcImage.left, h = info.rcImage.bottom - info.rcImage.top;
    // An image wider than the room is left out, not clipped, and takes no room.
    if (w > rect.Width() || rect.Width() <= 0)
        return 0;
    ::ImageList_Draw(images, item.iImage, *pDC, PartLeft(rect, w, bRight), VerticallyCentred(rect, h), ILD_NORMAL);
    return w;
}

int CFlatHeaderCtrl::PaintItemBitmap(CDC* pDC, CRect rect, const HDITEMW&, CBitmap* pBitmap, BITMAP* pInfo,
                                     BOOL bRight)
{
    if (!pBitmap)
        return 0;
    const int w = pInfo->bmWidth, h = pInfo->bmHeight;
    if (w > rect.Width() || rect.Width() <= 0)
        return 0;
    CDC source;
    // A failed memory DC or copy returns 0, so the caller keeps no room for the bitmap.
    if (!source.CreateCompatibleDC(pDC))
        return 0;
    HBITMAP old = source.SelectObject(static_cast<HBITMAP>(*pBitmap));
    BOOL copied = pDC->BitBlt(PartLeft(rect, w, bRight), VerticallyCentred(rect, h), w, h, &source, 0, 0, SRCCOPY);
    source.SelectObject(old);
    return copied ? w : 0;
}

int CFlatHeaderCtrl::PaintItemText(CDC* pDC, CRect rect, const HDITEMW& item)
{
    if (rect.Width() <= 0 || !(item.mask & HDI_TEXT) || !(item.fmt & HDF_STRING))
        return 0;
    const UINT base = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    UINT justify = 0;
    switch (item.fmt & HDF_JUSTIFYMASK) {
    case HDF_LEFT: justify = DT_LEFT; break;
    case HDF_RIGHT: justify = DT_RIGHT; break;
    case HDF_CENTER: justify = DT_CENTER; break;
    default: return 0;
    }
    const CString text = FromWide(item.pszText);
    // Measured whole, before DrawText shortens it with an ellipsis; the width returned is capped
    // at the room, so text 150 wide in a rect 100 wide reports 100.
    const int width = pDC->GetTextExtent(text).cx;
    pDC->DrawText(text, rect, base | justify);
    const int used = width < rect.Width() ? width : rect.Width();
    return used > 0 ? used : 0;
}

// Lines wider than a pixel are outlines nested inside the arrow's box, which the arrow never leaves.
int CFlatHeaderCtrl::PaintSortArrow(CDC* pDC, CRect rect, BOOL bAscending, BOOL bRight)
{
    const int aw = Scaled(m_cxArrow), ah = Scaled(m_cyArrow);
    if (rect.Width() <= 0 || aw > rect.Width())
        return 0;
    // A rect 20 high and an arrow 8 high give y0 = top + (20 - 8 - 1) / 2 = top + 5.
    const int y0 = rect.top + ((rect.bottom - rect.top - ah - 1) >> 1);
    const int x0 = PartLeft(rect, aw, bRight);
    CPen highlight, shadow;
    highlight.CreatePen(PS_SOLID, 1, m_crHighlight);
    shadow.CreatePen(PS_SOLID, 1, m_crShadow);
    // The DC's pen from before the arrow, put back once the outlines are drawn and while the pens
    // still exist.
    HPEN oldPen = static_cast<HPEN>(::GetCurrentObject(*pDC, OBJ_PEN));
    // At 192 dpi LineWidth() is 2: a second outline one pixel inside the first on every side
    // thickens the lines without leaving the box.
    for (int line = 0; line < LineWidth(); ++line)
        PaintArrowOutline(pDC, CRect(x0 + line, y0 + line, x0 + aw - line, y0 + ah - line), bAscending, highlight,
                          shadow);
    pDC->SelectObject(oldPen);
    return aw;
}
