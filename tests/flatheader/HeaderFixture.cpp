/*
 * Builds the fixture the flat-header tests share: SetUp creates a visible STATIC popup, subclassed
 * by CNotifyRecorder, and a native header child, subclassed by CFlatHeaderCtrl and given the test
 * colours. TearDown destroys the parent, which takes its child header with it. The input helpers
 * send hit-test, button and move messages straight to the header, so a test can drive a drag step
 * by step and then read what the parent recorded. Canvas gives PaintHeader a top-down 32-bit DIB,
 * and ColourNamed turns the one-letter names of expected pixels into colours.
 */
#include "flatheader/HeaderFixture.h"
#include <algorithm>

int CNotifyRecorder::Count(UINT code) const
{
    // Counts every recorded notification with this code, so repeated notifications each count.
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
}

BOOL CNotifyRecorder::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    const NMHEADERW* notify = reinterpret_cast<const NMHEADERW*>(lParam);
    // The code is recorded for every notification, but the item index only for the two drag codes,
    // so items lines up with the drag notifications alone.
    codes.push_back(notify->hdr.code);
    if (notify->hdr.code == HDN_BEGINDRAG || notify->hdr.code == HDN_ENDDRAG)
        items.push_back(notify->iItem);
    // Only the drag codes get the test's answer and are reported handled; any other code returns
    // FALSE and leaves pResult untouched.
    if (notify->hdr.code == HDN_BEGINDRAG)
        *pResult = beginDragAnswer;
    else if (notify->hdr.code == HDN_ENDDRAG)
        *pResult = endDragAnswer;
    else
        return FALSE;
    return TRUE;
}

Canvas::Canvas(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so bitmap row y is header row y as At reads it.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_.Attach(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    dc.CreateCompatibleDC(nullptr);
    // The previous bitmap is kept so the destructor can select it back out before bitmap_ is
    // released.
    old_ = dc.SelectObject(static_cast<HBITMAP>(bitmap_));
    // Every pixel starts as kUnpainted, so any pixel the header leaves unpainted still reads as
    // kUnpainted.
    dc.FillSolidRect(0, 0, width, height, kUnpainted);
}

Canvas::~Canvas()
{
    dc.SelectObject(old_);
}

COLORREF ColourNamed(char name)
{
    switch (name) {
    case 'F': return kFace;
    case 'H': return kHighlight;
    case 'S': return kShadow;
    case 'R': return kMarker;
    // Lowercase letters name the XOR inverse: kFace 200,200,200 gives 55,55,55, and kHighlight
    // 255,255,255 gives 0,0,0.
    case 'f': return kFace ^ 0xFFFFFF;
    case 'h': return kHighlight ^ 0xFFFFFF;
    // Any other letter expects a pixel that was never painted.
    default: return Canvas::kUnpainted;
    }
}

void FlatHeaderTest::SetUp()
{
    HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 100, 100, kWidth + 20, 60, nullptr,
                                    nullptr, nullptr, nullptr);
    // Subclassing routes the parent's WM_NOTIFY to CNotifyRecorder::OnNotify, where drag
    // notifications are recorded and answered.
    ASSERT_TRUE(parent_.SubclassWindow(parent));
    HWND header = ::CreateWindowExW(0, WC_HEADERW, L"", WS_CHILD | WS_VISIBLE | HDS_BUTTONS | HDS_HORZ | HDS_DRAGDROP,
                                    0, 0, kWidth, kHeight, parent, reinterpret_cast<HMENU>(kHeaderId), nullptr, nullptr);
    ASSERT_TRUE(header_.SubclassWindow(header));
    // The colours are set after subclassing, so painting uses the values ColourNamed maps back to.
    header_.m_crFace = kFace;
    header_.m_crHighlight = kHighlight;
    header_.m_crShadow = kShadow;
    header_.m_crText = kText;
}

void FlatHeaderTest::TearDown()
{
    // A drag begun with Press may still hold the mouse capture, so it is released before the
    // windows go.
    if (::GetCapture())
        ::ReleaseCapture();
    parent_.DestroyWindow();
}

void FlatHeaderTest::AddItems(const std::vector<int>& widths)
{
    for (int width : widths) {
        HDITEMW item{};
        item.mask = HDI_WIDTH | HDI_FORMAT;
        item.cxy = width;
        item.fmt = HDF_LEFT;
        // Inserting at GetItemCount appends, so items keep the order of widths.
        header_.InsertItem(header_.GetItemCount(), &item);
    }
}

void FlatHeaderTest::SetFormat(int item, int fmt)
{
    HDITEMW format{};
    format.mask = HDI_FORMAT;
    format.fmt = fmt;
    // Only HDI_FORMAT is in the mask, so the item's width stays as it was.
    header_.SendMessage(HDM_SETITEMW, item, reinterpret_cast<LPARAM>(&format));
}

CRect FlatHeaderTest::ItemRect(int item) const
{
    CRect rect;
    header_.GetItemRect(item, rect);
    return rect;
}

std::vector<int> FlatHeaderTest::Order() const
{
    // The array is sized to the item count; entry i is the index of the item shown at position i.
    std::vector<int> order(header_.GetItemCount());
    header_.GetOrderArray(order.data(), static_cast<int>(order.size()));
    return order;
}

void FlatHeaderTest::PaintOn(Canvas& canvas)
{
    header_.PaintHeader(&canvas.dc);
}

void FlatHeaderTest::HitTestAt(CPoint point)
{
    ::ClientToScreen(header_, &point);
    // WM_NCHITTEST takes screen coordinates, unlike the button messages, which take the client
    // point unchanged.
    header_.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
}

void FlatHeaderTest::Press(CPoint point)
{
    // The hit test comes first, as the system sends it before a press.
    HitTestAt(point);
    header_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
}

void FlatHeaderTest::MoveTo(CPoint point)
{
    header_.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(point.x, point.y));
}

void FlatHeaderTest::Release(CPoint point)
{
    header_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

void FlatHeaderTest::StartDragOf(int item)
{
    CRect rect = ItemRect(item);
    CPoint centre((rect.left + rect.right) / 2, rect.Height() / 2);
    Press(centre);
    // Moving one pixel past SM_CXDRAG leaves the drag box: with a 4-pixel box the pointer moves 5
    // pixels right, which starts the drag.
    MoveTo(CPoint(centre.x + ::GetSystemMetrics(SM_CXDRAG) + 1, centre.y));
}
