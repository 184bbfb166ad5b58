// The header's mouse: records kept with the items, column limits, the cursor, divider tracking,
// and column dragging with its drag window, drop marker and reordering.
#include "flatheader/FHDragWnd.h"
#include "flatheader/HeaderFixture.h"

namespace {

// The limits records are kept parallel to the items. Inserting an item adds a record at the same
// index, and deleting one removes it, so limits set on a column move with it when columns before
// it come and go.
TEST_F(FlatHeaderTest, KeepsOneLimitsRecordPerItemByIndex)
{
    AddItems({50, 60, 70});
    ASSERT_TRUE(header_.SetColumnLimits(1, {50, 90}));
    // The {1, 1} values are overwritten: a column whose limits were never set reads back as
    // minimum 0 and maximum -1.
    COLUMNLIMITS limits{1, 1};
    ASSERT_TRUE(header_.GetColumnLimits(0, &limits));
    EXPECT_EQ(limits.cxMin, 0);
    EXPECT_EQ(limits.cxMax, -1);

    AddItems({});
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = 30;
    // Inserting at 0 shifts every record up by one, so the 50..90 record set on item 1 is now read
    // at index 2.
    header_.InsertItem(0, &item);
    ASSERT_TRUE(header_.GetColumnLimits(2, &limits));
    EXPECT_EQ(limits.cxMax, 90);

    // An index past the end inserts at the end, as the control itself does.
    EXPECT_EQ(header_.InsertItem(99, &item), 4);
    // The three items, plus one inserted at 0 and one appended, make five items, so there are five
    // records.
    EXPECT_EQ(header_.m_columnLimits.size(), 5u);
    limits = {7, 7};
    // Index 5 is one past the last record, so the call fails and leaves the struct untouched;
    // cxMin keeps its 7.
    EXPECT_FALSE(header_.GetColumnLimits(5, &limits));
    EXPECT_EQ(limits.cxMin, 7);

    // Deleting item 0 drops its record, while index 42 matches no item and removes nothing. Four
    // records remain, and the 50..90 record moves back from index 2 to 1.
    header_.DeleteItem(0);
    header_.DeleteItem(42);
    ASSERT_EQ(header_.m_columnLimits.size(), 4u);
    ASSERT_TRUE(header_.GetColumnLimits(1, &limits));
    EXPECT_EQ(limits.cxMin, 50);

    // Whatever the control makes of a negative index, the records follow it.
    header_.InsertItem(-1, &item);
    EXPECT_EQ(header_.m_columnLimits.size(), static_cast<size_t>(header_.GetItemCount()));
}

// Each case uses three items 80 wide and drags one to a point given as item index plus fraction.
// For example, 2.25 stops in the left half of item 2, so the marker is divider 2 and item 0 lands
// between items 1 and 2. The two dividers beside the dragged item, reached from either side, show
// no marker, and dropping there leaves the order alone.
TEST_F(FlatHeaderTest, ReordersToTheDividerTheMarkerShows)
{
    const struct {
        int from;
        double at; // where the pointer stops: item index plus the fraction of its width
        int marker;
        std::vector<int> order;
    } cases[] = {
        {0, 2.25, 2, {1, 0, 2}},
        {0, 2.75, 3, {1, 2, 0}},
        {2, 0.25, 0, {2, 0, 1}},
        {1, 0.25, 0, {1, 0, 2}},
        {1, 0.75, -1, {0, 1, 2}}, // the divider on its left, from the other side
        {1, 1.25, -1, {0, 1, 2}}, // its own left divider
        {1, 1.75, -1, {0, 1, 2}}, // its own right divider
        {1, 2.25, -1, {0, 1, 2}}, // the divider on its right, from the other side
    };
    for (const auto& c : cases) {
        // Every case starts from an empty header and no recorded codes, so the begin and end drag
        // counts below belong to this case only.
        while (header_.GetItemCount() > 0)
            header_.DeleteItem(0);
        parent_.codes.clear();
        AddItems({80, 80, 80});
        StartDragOf(c.from);
        int over = static_cast<int>(c.at);
        CRect target = ItemRect(over);
        // For example, at = 2.25 gives over = 2, whose rect starts at 160, and x = 160 + 0.25 * 80
        // = 180.
        CPoint stop(target.left + static_cast<int>((c.at - over) * target.Width()), 10);
        MoveTo(stop);
        EXPECT_EQ(header_.m_iDropOrder, c.marker) << c.from << " to " << c.at;
        Release(stop);
        EXPECT_EQ(Order(), c.order) << c.from << " to " << c.at;
        // Whether the order changed or not, a drag sends exactly one begin and one end
        // notification, destroys its window and clears the drag state and marker.
        EXPECT_EQ(parent_.Count(HDN_BEGINDRAG), 1);
        EXPECT_EQ(parent_.Count(HDN_ENDDRAG), 1);
        EXPECT_EQ(header_.m_pDragWnd, nullptr);
        EXPECT_FALSE(header_.m_bDraggingColumn);
        EXPECT_EQ(header_.m_iDropOrder, -1);
    }
}

TEST_F(FlatHeaderTest, DragWindowShowsThePressedColumnAtThePointerWhileTheColumnLooksPressed)
{
    AddItems({80, 60});
    StartDragOf(0);
    ASSERT_NE(header_.m_pDragWnd, nullptr);
    HWND drag = *header_.m_pDragWnd;
    char className[32] = "";
    ::GetClassNameA(drag, className, sizeof(className));
    EXPECT_STREQ(className, "MFCFHDragWnd");
    // The drag window is both topmost and a tool window.
    EXPECT_EQ(::GetWindowLongW(drag, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW), WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
    // The window stays hidden until the pointer first moves after the drag begins.
    EXPECT_FALSE(::IsWindowVisible(drag));

    MoveTo(CPoint(100, 10));
    EXPECT_TRUE(::IsWindowVisible(drag));
    CRect window;
    ::GetWindowRect(drag, window);
    CPoint pointer(100, 10);
    ::ClientToScreen(header_, &pointer);
    // The window is the pressed item's size, 80 by the header height, and centred on the pointer:
    // left is x - 40 and top is y - kHeight / 2.
    EXPECT_EQ(window.Width(), 80);
    EXPECT_EQ(window.Height(), kHeight);
    EXPECT_EQ(window.left, pointer.x - 40);
    EXPECT_EQ(window.top, pointer.y - kHeight / 2);

    Canvas canvas(80, kHeight);
    header_.m_pDragWnd->PaintContent(&canvas.dc);
    // The drag window paints the item with its frame: highlight at the top-left corner, shadow at
    // the bottom-right and face inside.
    EXPECT_EQ(canvas.At(0, 0), kHighlight);
    EXPECT_EQ(canvas.At(79, 19), kShadow);
    EXPECT_EQ(canvas.At(40, 10), kFace);

    Canvas headerCanvas(kWidth, kHeight);
    PaintOn(headerCanvas);
    // While the drag runs, the header shows the dragged column in the same colour the paint test
    // expects for a pressed item.
    EXPECT_EQ(headerCanvas.At(40, 10), ColourNamed('f'));
    Release(CPoint(100, 10));
    EXPECT_FALSE(::IsWindow(drag));
}

// With a single column, every point lies on one of the column's own dividers or inside it, so no
// marker ever shows. The drag window still appears, and the order stays {0}.
TEST_F(FlatHeaderTest, AOneColumnHeaderShowsNoMarkerAndKeepsItsColumn)
{
    AddItems({120});
    StartDragOf(0);
    for (int x : {2, 30, 60, 90, 118}) {
        MoveTo(CPoint(x, 10));
        EXPECT_EQ(header_.m_iDropOrder, -1) << x;
    }
    EXPECT_TRUE(::IsWindowVisible(*header_.m_pDragWnd));
    Release(CPoint(118, 10));
    EXPECT_EQ(Order(), std::vector<int>{0});
}

TEST_F(FlatHeaderTest, AParentThatAnswersEndDragKeepsTheOrderButTheDragStillEnds)
{
    AddItems({80, 80, 80});
    // A nonzero answer to HDN_ENDDRAG stops the reorder. At x = 230, in the right half of item 2
    // (160..240), the marker still reads 3, and the dragged item 0 is the last one notified.
    parent_.endDragAnswer = 1;
    StartDragOf(0);
    MoveTo(CPoint(230, 10));
    EXPECT_EQ(header_.m_iDropOrder, 3);
    Release(CPoint(230, 10));
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(header_.m_pDragWnd, nullptr);
    EXPECT_EQ(header_.m_iDropOrder, -1);
    EXPECT_EQ(parent_.items.back(), 0);
}

TEST_F(FlatHeaderTest, AParentThatAnswersBeginDragRunsTheDragWithoutAWindow)
{
    AddItems({80, 80, 80});
    // A nonzero answer to HDN_BEGINDRAG still sets the drag state and takes the capture, but no
    // drag window is created and no marker is set. HDN_ENDDRAG is still sent on release.
    parent_.beginDragAnswer = 1;
    StartDragOf(0);
    EXPECT_TRUE(header_.m_bDraggingColumn);
    EXPECT_EQ(header_.m_pDragWnd, nullptr);
    EXPECT_EQ(::GetCapture(), header_.m_hWnd);
    MoveTo(CPoint(230, 10));
    EXPECT_EQ(header_.m_iDropOrder, -1);
    Release(CPoint(230, 10));
    EXPECT_EQ(parent_.Count(HDN_ENDDRAG), 1);
    EXPECT_FALSE(header_.m_bDraggingColumn);
}

TEST_F(FlatHeaderTest, HotDividerSetsTheMarkerFromAPositionOrAPoint)
{
    AddItems({50, 50, 50, 50});
    // With FALSE, lParam is a divider position and is returned as it is. Position 3 is the divider
    // before item 3, whose last pixel is at x = 149.
    EXPECT_EQ(header_.SendMessage(HDM_SETHOTDIVIDER, FALSE, 3), 3);
    Canvas canvas(kWidth, kHeight);
    PaintOn(canvas);
    EXPECT_EQ(canvas.At(149, 18), kMarker);
    EXPECT_EQ(header_.SendMessage(HDM_SETHOTDIVIDER, FALSE, -1), -1);
    Canvas cleared(kWidth, kHeight);
    PaintOn(cleared);
    EXPECT_EQ(cleared.At(149, 18), kFace);

    CPoint point(80, 10); // right half of item 1
    ::ClientToScreen(header_, &point);
    // With TRUE, lParam is a screen point. Client x = 80 is in item 1 (50..100) past its middle at
    // 75, so the divider after it, 2, is returned.
    EXPECT_EQ(header_.SendMessage(HDM_SETHOTDIVIDER, TRUE, MAKELPARAM(point.x, point.y)), 2);
}

TEST_F(FlatHeaderTest, ADragStartsOnlyOutsideTheDragBox)
{
    // A move starts a drag only once it leaves the box from -cx to cx - 1 across and from -cy to
    // cy - 1 down. So -cx stays inside the box, while +cx and -cx - 1 fall outside it.
    const int cx = ::GetSystemMetrics(SM_CXDRAG), cy = ::GetSystemMetrics(SM_CYDRAG);
    const struct {
        int dx, dy;
        bool drags;
    } cases[] = {
        {0, 0, false}, {-cx, -cy, false}, {cx - 1, cy - 1, false}, {cx, 0, true}, {0, cy, true}, {-cx - 1, 0, true},
    };
    AddItems({100, 100});
    for (const auto& c : cases) {
        const CPoint press(50, 8);
        Press(press);
        MoveTo(CPoint(press.x + c.dx, press.y + c.dy));
        EXPECT_EQ(header_.m_bDraggingColumn != FALSE, c.drags) << c.dx << ", " << c.dy;
        // Releasing at the press point ends each case, so the next press starts with no drag in
        // progress.
        Release(press);
    }
}

TEST_F(FlatHeaderTest, NoDragWithoutAPressOnAnItem)
{
    AddItems({100});
    // No item lies at x = 200. The later hit over item 0 does not count as the press, so the move
    // starts nothing.
    Press(CPoint(200, 10)); // beyond the last item
    HitTestAt(CPoint(50, 10));
    MoveTo(CPoint(60, 10));
    EXPECT_FALSE(header_.m_bDraggingColumn);
    EXPECT_EQ(parent_.Count(HDN_BEGINDRAG), 0);
}

TEST_F(FlatHeaderTest, LosingTheCaptureEndsADragCleanly)
{
    AddItems({80, 80, 80});
    StartDragOf(0);
    MoveTo(CPoint(230, 10));
    ASSERT_EQ(header_.m_iDropOrder, 3);
    HWND drag = *header_.m_pDragWnd;
    ::SetCapture(parent_);
    EXPECT_FALSE(::IsWindow(drag));
    EXPECT_EQ(header_.m_pDragWnd, nullptr);
    EXPECT_FALSE(header_.m_bDraggingColumn);
    EXPECT_EQ(header_.m_iDropOrder, -1);
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
    // The button's press is over: moving on starts nothing.
    MoveTo(CPoint(10, 10));
    EXPECT_FALSE(header_.m_bDraggingColumn);
}

class FlatHeaderDivider : public FlatHeaderTest {
protected:
    // The divider at the right edge of item 0, 120 pixels wide, in client coordinates.
    CPoint Divider() const { return CPoint(119, 10); }
    // Moves the real cursor to the divider before pressing, so the clip checks can compare against
    // the cursor's position. Returns that screen point.
    CPoint PressOnDivider()
    {
        CPoint screen = Divider();
        ::ClientToScreen(header_, &screen);
        ::SetCursorPos(screen.x, screen.y);
        Press(Divider());
        return screen;
    }
    static CRect CursorClip()
    {
        CRect clip;
        ::GetClipCursor(clip);
        return clip;
    }
};

TEST_F(FlatHeaderDivider, AColumnWithAMinimumClipsTheCursorWhileItsDividerIsTracked)
{
    AddItems({120, 80});
    header_.SetColumnLimits(0, {50, -1});
    const CRect free = CursorClip();
    CPoint p = PressOnDivider();
    ASSERT_TRUE(header_.m_bTrackingDivider);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The clip's left edge is the cursor minus the column width (120) plus its minimum (50). With
    // the cursor at client x 119, the clip starts at client x 49.
    EXPECT_EQ(CursorClip().left, cursor.x - 120 + 50) << "pressed at " << p.x;
    Release(Divider());
    EXPECT_FALSE(header_.m_bTrackingDivider);
    // Releasing the button restores the clip that was in force before the press.
    EXPECT_EQ(CursorClip().left, free.left);
    EXPECT_EQ(CursorClip().right, free.right);
}

TEST_F(FlatHeaderDivider, AFixedColumnShowsTheArrowAndCannotBeResized)
{
    AddItems({120, 80});
    // A minimum equal to the maximum makes the column not sizable. Its divider shows the arrow
    // cursor, a press on it neither tracks nor captures, and a double click sends no
    // HDN_DIVIDERDBLCLICKW.
    header_.SetColumnLimits(0, {120, 120});
    HitTestAt(Divider());
    ASSERT_TRUE(header_.m_hitTest.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN));
    EXPECT_FALSE(header_.m_bHitItemSizable);
    EXPECT_EQ(header_.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(header_.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));
    PressOnDivider();
    EXPECT_FALSE(header_.m_bTrackingDivider);
    EXPECT_NE(::GetCapture(), header_.m_hWnd);
    Release(Divider());

    header_.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(119, 10));
    EXPECT_EQ(parent_.Count(HDN_DIVIDERDBLCLICKW), 0);

    // A resizable column gets the control's own double click.
    header_.SetColumnLimits(0, {0, -1});
    // The hit test is repeated after the limits change and before the double click.
    HitTestAt(Divider());
    header_.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(119, 10));
    EXPECT_EQ(parent_.Count(HDN_DIVIDERDBLCLICKW), 1);
}

TEST_F(FlatHeaderDivider, LosingTheCaptureWhileTrackingReleasesTheClip)
{
    AddItems({120, 80});
    header_.SetColumnLimits(0, {50, 200});
    const CRect free = CursorClip();
    PressOnDivider();
    ASSERT_TRUE(header_.m_bTrackingDivider);
    ::SetCapture(parent_);
    EXPECT_FALSE(header_.m_bTrackingDivider);
    EXPECT_EQ(CursorClip().left, free.left);
    EXPECT_EQ(CursorClip().right, free.right);
}

} // namespace
