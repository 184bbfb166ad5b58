// The header drawn at its window's display scale: its sizes are sizes at 96 dpi times dpi / 96,
// and its lines stay whole pixels. The normal run checks 96 dpi; tests/support/at_dpi.sh runs these
// tests again at 144 and 192 dpi.
#include "flatheader/FHDragWnd.h"
#include "flatheader/HeaderFixture.h"
#include "winlib/Dpi.h"
#include <algorithm>
#include <ostream>

namespace {

// The header's sizes as a user sees them, in pixels.
struct Figures {
    int margin; // from the item's left edge to its sort arrow
    int arrowWidth, arrowHeight;
    int line; // of the frame and the dividers
    int dividerInset; // from the top edge to the divider
    int markerWidth, markerHeight; // of the drop marker's triangle at the top edge
};

bool operator==(const Figures& a, const Figures& b)
{
    return a.margin == b.margin && a.arrowWidth == b.arrowWidth && a.arrowHeight == b.arrowHeight &&
           a.line == b.line && a.dividerInset == b.dividerInset && a.markerWidth == b.markerWidth &&
           a.markerHeight == b.markerHeight;
}

std::ostream& operator<<(std::ostream& out, const Figures& f)
{
    return out << "margin " << f.margin << ", arrow " << f.arrowWidth << "x" << f.arrowHeight << ", line "
               << f.line << ", divider inset " << f.dividerInset << ", marker " << f.markerWidth << "x"
               << f.markerHeight;
}

const struct {
    UINT dpi;
    Figures figures;
} kExpected[] = {
    {96, {6, 8, 8, 1, 2, 9, 5}},
    {144, {9, 12, 12, 1, 3, 13, 7}},
    {192, {12, 16, 16, 2, 4, 17, 9}},
};

// The number of pixels of the colour from a point on, step by step.
int RunOf(const Canvas& canvas, CPoint from, CPoint step, COLORREF colour)
{
    int run = 0;
    for (CPoint p = from; canvas.At(p.x, p.y) == colour; p.x += step.x, p.y += step.y)
        ++run;
    return run;
}

// The smallest rectangle holding every pixel of the area that is not the face colour.
CRect PaintedBounds(const Canvas& canvas, const CRect& area)
{
    CRect bounds(area.right, area.bottom, area.left, area.top);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (canvas.At(x, y) != kFace) {
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
    return bounds;
}

class FlatHeaderAtDisplayScale : public FlatHeaderTest {
protected:
    static constexpr int kItemWidth = 90;

    void SetUp() override
    {
        FlatHeaderTest::SetUp();
        const UINT dpi = GetWindowDpi(header_);
        const auto found = std::find_if(std::begin(kExpected), std::end(kExpected),
                                        [dpi](const auto& e) { return e.dpi == dpi; });
        if (found == std::end(kExpected))
            GTEST_SKIP() << "no figures for " << dpi << " dpi";
        expected_ = found->figures;
        height_ = ScaleToDpi(kHeight, dpi);
        ::MoveWindow(header_, 0, 0, kWidth, height_, FALSE);
        // Item 0 sorted, so that it shows only its arrow; the marker before item 2.
        AddItems({kItemWidth, kItemWidth, kItemWidth});
        header_.SetSortColumn(0, TRUE);
        header_.m_iDropOrder = 2;
    }

    // The header as its window shows it after painting itself.
    void CaptureWindow(Canvas& canvas) const
    {
        ::RedrawWindow(header_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC window = ::GetDC(header_);
        ::BitBlt(canvas.dc, 0, 0, kWidth, height_, window, 0, 0, SRCCOPY);
        ::ReleaseDC(header_, window);
    }

    // The arrow, the only thing inside the frame of an item that is this wide.
    static CRect ArrowIn(const Canvas& canvas, int width, int height, int line)
    {
        return PaintedBounds(canvas, CRect(line, line, width - 2 * line, height - line));
    }

    Figures Measure(const Canvas& canvas) const
    {
        const int middle = height_ / 2, markerX = 2 * kItemWidth - 1, dividerX = kItemWidth - 1;
        Figures seen{};
        seen.line = RunOf(canvas, CPoint(0, middle), CPoint(1, 0), kHighlight);
        const CRect arrow = ArrowIn(canvas, kItemWidth, height_, seen.line);
        seen.margin = arrow.left;
        seen.arrowWidth = arrow.Width();
        seen.arrowHeight = arrow.Height();
        seen.dividerInset = middle + 1 - RunOf(canvas, CPoint(dividerX, middle), CPoint(0, -1), kShadow);
        seen.markerWidth = RunOf(canvas, CPoint(markerX, 0), CPoint(1, 0), kMarker) +
                           RunOf(canvas, CPoint(markerX, 0), CPoint(-1, 0), kMarker) - 1;
        seen.markerHeight = RunOf(canvas, CPoint(markerX, 0), CPoint(0, 1), kMarker);
        return seen;
    }

    Figures expected_{};
    int height_ = kHeight;
};

TEST_F(FlatHeaderAtDisplayScale, MarginArrowLinesAndDropMarkerFollowTheWindowsDpi)
{
    Canvas canvas(kWidth, height_);
    CaptureWindow(canvas);
    EXPECT_EQ(Measure(canvas), expected_) << "at " << GetWindowDpi(header_) << " dpi";
}

// The dragged column's window shows the item as the header does: same frame, margin and arrow.
TEST_F(FlatHeaderAtDisplayScale, TheDragWindowShowsTheColumnAtTheSameScale)
{
    header_.m_iDropOrder = -1;
    StartDragOf(0);
    ASSERT_NE(header_.m_pDragWnd, nullptr);
    Canvas canvas(kItemWidth, height_);
    header_.m_pDragWnd->PaintContent(&canvas.dc);
    const int line = RunOf(canvas, CPoint(0, height_ / 2), CPoint(1, 0), kHighlight);
    EXPECT_EQ(line, expected_.line);
    EXPECT_EQ(RunOf(canvas, CPoint(kItemWidth - 1, height_ / 2), CPoint(-1, 0), kShadow), expected_.line);
    const CRect arrow = ArrowIn(canvas, kItemWidth, height_, line);
    EXPECT_EQ(arrow.left, expected_.margin);
    EXPECT_EQ(arrow.Width(), expected_.arrowWidth);
    EXPECT_EQ(arrow.Height(), expected_.arrowHeight);
    Release(CPoint(10, height_ / 2));
}

} // namespace
