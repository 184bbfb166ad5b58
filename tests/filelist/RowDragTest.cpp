// Reordering rows by dragging them with the mouse, in the real list view: the button pressed on a row,
// the pointer moved past the drag threshold (the list view then raises LVN_BEGINDRAG), moved over the
// target and released.
#include "TestList.h"
#include "support/MainDialogFixture.h"
#include "support/Ui.h"
#include "winlib/Dpi.h"
#include "res/resource.h"
#include <algorithm>
#include <iterator>
#include <sstream>

namespace {

// Counts the auto-scroll timer's ticks as the list takes them from the queue.
class TickCounter {
public:
    explicit TickCounter(HWND list) : list_(list)
    {
        s_counter = this;
        hook_ = ::SetWindowsHookExW(WH_GETMESSAGE, &OnGetMessage, nullptr, ::GetCurrentThreadId());
    }
    ~TickCounter()
    {
        ::UnhookWindowsHookEx(hook_);
        s_counter = nullptr;
    }
    TickCounter(const TickCounter&) = delete;
    TickCounter& operator=(const TickCounter&) = delete;
    int ticks = 0;

private:
    static LRESULT CALLBACK OnGetMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && s_counter && msg->hwnd == s_counter->list_ &&
            msg->message == WM_TIMER && msg->wParam == 1)
            ++s_counter->ticks;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static TickCounter* s_counter;
    HWND list_;
    HHOOK hook_;
};
TickCounter* TickCounter::s_counter = nullptr;

class RowDrag : public TestListTest {
protected:
    CPoint PointOn(int row) const
    {
        CRect rect = RowRect(row);
        return CPoint(20, (rect.top + rect.bottom) / 2);
    }
    CPoint BelowTheRows() const { return CPoint(20, RowRect(list_.GetItemCount() - 1).bottom + 10); }
    CPoint OverTheHeader() const
    {
        CRect header;
        ::GetClientRect(list_.GetHeaderCtrl(), &header);
        return CPoint(20, header.Height() / 2);
    }
    CPoint BelowTheList() const
    {
        CRect client;
        list_.GetClientRect(client);
        return CPoint(20, client.bottom + 10);
    }

    // Presses on a row and moves past the drag threshold, along the row unless told where, with the
    // cursor where the press was.
    void StartDragOn(int row) { StartDragOn(row, CPoint(PointOn(row).x + ::GetSystemMetrics(SM_CXDRAG) + 4, PointOn(row).y)); }
    void StartDragOn(int row, CPoint firstMove)
    {
        CPoint press = PointOn(row);
        CPoint screen = ui::ClientToScreen(list_, press);
        // The system reports the cursor's move itself: taken before the press.
        ::SetCursorPos(screen.x, screen.y);
        ui::PumpMessages();
        ::PostMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        MoveTo(firstMove);
        ASSERT_NE(list_.m_pDragImage, nullptr) << "no drag started on row " << row;
    }
    // With the mouse captured, the list gets the pointer's moves wherever it is.
    void MoveTo(CPoint point)
    {
        ::PostMessageW(list_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        ui::PumpMessages();
    }
    void ReleaseAt(CPoint point)
    {
        ::PostMessageW(list_, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        ui::PumpMessages();
    }
    // Pumps for a while; the ticks of the auto-scroll timer the list took meanwhile.
    int TicksWithin(DWORD milliseconds)
    {
        TickCounter counter(list_);
        const DWORD start = ::GetTickCount();
        while (::GetTickCount() - start < milliseconds) {
            ui::PumpMessages();
            ::Sleep(5);
        }
        return counter.ticks;
    }

    // Wherever a row went, its icon, item data and second column went with it.
    void ExpectRowsWhole() const
    {
        for (int row = 0; row < list_.GetItemCount(); ++row) {
            const int name = std::stoi(std::string(list_.GetItemText(row, 0)));
            LVITEMW item = ItemAt(row);
            EXPECT_EQ(item.iImage, name - 1) << "row " << row;
            EXPECT_EQ(item.lParam, 99 + name) << "row " << row;
            EXPECT_EQ(std::string(list_.GetItemText(row, 1)), "second " + std::to_string(name)) << "row " << row;
        }
    }
    // No capture, drag image or timer is left behind.
    void ExpectDragOver() const
    {
        EXPECT_EQ(list_.m_pDragImage, nullptr);
        EXPECT_EQ(::ImageList_GetDragImage(nullptr, nullptr), nullptr);
        EXPECT_NE(::GetCapture(), list_.m_hWnd);
        EXPECT_EQ(list_.m_nScrollTimer, 0u);
    }
};

// In a single-selection list, as in the main window.
TEST_F(RowDrag, ARowLandsJustAfterTheRowItWasDroppedOn)
{
    enum Release { OnTarget, BelowRows, OutsideList };
    const struct {
        const char* what;
        int row, target;
        Release release;
        const char* order;
    } cases[] = {
        {"on itself", 1, 1, OnTarget, "1 2 3 4 5"},
        {"on the row above", 2, 1, OnTarget, "1 2 3 4 5"},
        {"on the row below", 1, 2, OnTarget, "1 3 2 4 5"},
        {"on the first row", 3, 0, OnTarget, "1 4 2 3 5"},
        {"on the last row", 1, 4, OnTarget, "1 3 4 5 2"},
        {"released below the rows after the last one was the target", 0, 4, BelowRows, "2 3 4 5 1"},
        {"released outside the list", 4, 2, OutsideList, "1 2 3 5 4"},
    };
    CreateList(LVS_SINGLESEL, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FillRows(5);
        list_.SetItemState(c.row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        StartDragOn(c.row);
        MoveTo(PointOn(c.target));
        EXPECT_EQ(list_.m_nDropIndex, c.target);
        EXPECT_EQ(SelectedRows(), std::vector<int>{c.target});
        const CPoint release = c.release == OnTarget  ? PointOn(c.target)
                               : c.release == BelowRows ? BelowTheRows()
                                                        : CPoint(kWidth + 60, PointOn(c.target).y);
        MoveTo(release);
        ReleaseAt(release);
        EXPECT_EQ(Order(), c.order);
        ExpectRowsWhole();
        ExpectDragOver();
        // The target showed as the selection while dragging; afterwards the dragged row has it again.
        std::istringstream order(Order());
        const std::vector<std::string> labels{std::istream_iterator<std::string>(order), {}};
        const auto dragged = std::find(labels.begin(), labels.end(), std::to_string(c.row + 1));
        EXPECT_EQ(SelectedRows(), std::vector<int>{static_cast<int>(dragged - labels.begin())});
    }
}

TEST_F(RowDrag, SeveralSelectedRowsMoveTogetherInTheirOrderAndStaySelected)
{
    const struct {
        int rows;
        std::vector<int> selected;
        int target;
        const char* order;
        std::vector<int> selectedAfter;
    } cases[] = {
        {5, {1, 3}, 2, "1 3 2 4 5", {2, 3}},
        {6, {3, 5}, 0, "1 4 6 2 3 5", {1, 2}},
    };
    CreateList(0, 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        FillRows(c.rows);
        for (int row : c.selected)
            list_.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        StartDragOn(c.selected[0]);
        EXPECT_EQ(SelectedRows(), c.selected);
        MoveTo(PointOn(c.target));
        ReleaseAt(PointOn(c.target));
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(SelectedRows(), c.selectedAfter);
        ExpectRowsWhole();
    }
}

// The image spans the selected rows; what lies between them shows through.
TEST_F(RowDrag, TheDragImageShowsTheSelectedRowsOnly)
{
    CreateList(0, 5);
    list_.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list_.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    StartDragOn(1);
    IMAGEINFO info{};
    ASSERT_TRUE(list_.m_pDragImage->GetImageInfo(0, &info));
    const CRect first = RowRect(1), last = RowRect(3);
    EXPECT_EQ(info.rcImage.right - info.rcImage.left, first.Width());
    EXPECT_EQ(info.rcImage.bottom - info.rcImage.top, last.bottom - first.top);
    EXPECT_NE(::ImageList_GetDragImage(nullptr, nullptr), nullptr);

    // Drawn over magenta as the system draws it while dragging.
    const COLORREF kBehind = RGB(255, 0, 255);
    BITMAPINFO bmi{};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), first.Width(), -(last.bottom - first.top), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    CBitmap canvas;
    canvas.Attach(::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HBITMAP old = dc.SelectObject(static_cast<HBITMAP>(canvas));
    dc.FillSolidRect(0, 0, first.Width(), last.bottom - first.top, kBehind);
    ::ImageList_Draw(*list_.m_pDragImage, 0, dc, 0, 0, ILD_TRANSPARENT);
    const int rowHeight = first.Height();
    EXPECT_NE(::GetPixel(dc, 30, rowHeight / 2), kBehind) << "row 2 drawn";
    EXPECT_EQ(::GetPixel(dc, 30, rowHeight * 3 / 2), kBehind) << "row 3 shows through";
    EXPECT_NE(::GetPixel(dc, 30, rowHeight * 5 / 2), kBehind) << "row 4 drawn";
    dc.SelectObject(old);
    ReleaseAt(PointOn(1));
}

TEST_F(RowDrag, AMovedRowKeepsItsWholeTextHoweverLong)
{
    CreateList(LVS_SINGLESEL, 3);
    const std::string path = "C:\\" + std::string(3000, 'p') + "\\song.mp3";
    const std::string second(2000, 's');
    list_.SetItemText(0, 0, path.c_str());
    list_.SetItemText(0, 1, second.c_str());
    list_.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    StartDragOn(0);
    MoveTo(PointOn(2));
    ReleaseAt(PointOn(2));
    EXPECT_EQ(std::string(list_.GetItemText(2, 0)), path);
    EXPECT_EQ(std::string(list_.GetItemText(2, 1)), second);
}

// The target a previous drag left does not count: only a row this drag showed as the target does.
TEST_F(RowDrag, ADragThatShowedNoTargetMovesNothing)
{
    CreateList(LVS_SINGLESEL, 5);
    list_.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    StartDragOn(0);
    MoveTo(PointOn(1));
    ReleaseAt(PointOn(1));
    ASSERT_EQ(Order(), "2 1 3 4 5");

    // Straight off the last row, released there.
    list_.SetItemState(4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    StartDragOn(4, BelowTheRows());
    ReleaseAt(BelowTheRows());
    EXPECT_EQ(Order(), "2 1 3 4 5");
    ExpectDragOver();
}

// Held over the header the list scrolls up, held below it down: each tick of the 100 ms timer one
// line, and the target one row with it. Back over the rows the scrolling stops.
TEST_F(RowDrag, AutoScrollStepsOneLinePerTickAboveAndBelowTheRows)
{
    CreateList(LVS_SINGLESEL, 60);
    list_.EnsureVisible(59, FALSE);
    list_.EnsureVisible(25, FALSE);
    const int top = list_.GetTopIndex();
    ASSERT_GT(top, 10);
    list_.SetItemState(top + 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    StartDragOn(top + 1);
    MoveTo(PointOn(top + 2));

    const struct {
        const char* where;
        CPoint point;
        int step;
    } zones[] = {{"over the header", OverTheHeader(), -1}, {"below the list", BelowTheList(), +1}};
    for (const auto& zone : zones) {
        SCOPED_TRACE(zone.where);
        const int topBefore = list_.GetTopIndex(), targetBefore = list_.m_nDropIndex;
        MoveTo(zone.point);
        EXPECT_EQ(list_.m_nDropIndex, targetBefore) << "the pointer itself shows no target there";
        EXPECT_NE(list_.m_nScrollTimer, 0u);
        const DWORD start = ::GetTickCount();
        const int ticks = TicksWithin(450);
        const DWORD elapsed = ::GetTickCount() - start;
        EXPECT_GE(ticks, 1);
        EXPECT_LE(ticks, static_cast<int>(elapsed / 100) + 1) << "a tick every 100 ms at most";
        EXPECT_EQ(list_.GetTopIndex(), topBefore + zone.step * ticks);
        EXPECT_EQ(list_.m_nDropIndex, targetBefore + zone.step * ticks);
        EXPECT_EQ(SelectedRows(), std::vector<int>{list_.m_nDropIndex});

        MoveTo(PointOn(list_.GetTopIndex() + 3));
        EXPECT_EQ(list_.m_nScrollTimer, 0u);
        const int topStopped = list_.GetTopIndex();
        EXPECT_EQ(TicksWithin(250), 0);
        EXPECT_EQ(list_.GetTopIndex(), topStopped);
    }
    ReleaseAt(PointOn(list_.GetTopIndex() + 3));
    ExpectDragOver();
}

TEST_F(RowDrag, ALostCaptureEndsTheDragWithoutMovingAnything)
{
    CreateList(LVS_SINGLESEL, 30);
    list_.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    StartDragOn(1);
    MoveTo(PointOn(3));
    MoveTo(BelowTheList());
    ASSERT_NE(list_.m_nScrollTimer, 0u);
    ASSERT_EQ(SelectedRows(), std::vector<int>{3});

    // Another window takes the mouse, as when another program comes to the front.
    ::SetCapture(parent_);
    ui::PumpMessages();
    ExpectDragOver();
    EXPECT_EQ(SelectedRows(), std::vector<int>{1}) << "the target is no longer shown, the dragged row is";
    ::ReleaseCapture();
    ReleaseAt(PointOn(3));
    EXPECT_EQ(Order().substr(0, 10), "1 2 3 4 5 ");
    ExpectRowsWhole();
}

// The target is the row at a fixed distance from the list's left edge, scaled to the list's dpi, and
// only where the list itself is under that point: another window over the edge up to there hides it.
// The normal run checks 96 dpi; tests/support/at_dpi.sh runs the row drag's tests again at 144.
class RowDragAtDisplayScale : public RowDrag {};

TEST_F(RowDragAtDisplayScale, TheTargetIsTakenAtTheScaledDistanceFromTheListsLeftEdge)
{
    const struct {
        UINT dpi;
        int probe;
    } probes[] = {{96, 8}, {144, 12}};
    CreateList(LVS_SINGLESEL, 5);
    const UINT dpi = GetWindowDpi(list_);
    const auto found =
        std::find_if(std::begin(probes), std::end(probes), [dpi](const auto& p) { return p.dpi == dpi; });
    if (found == std::end(probes))
        GTEST_SKIP() << "no figures for " << dpi << " dpi";
    CRect window;
    list_.GetWindowRect(window);
    for (const bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "the point covered" : "the window just short of the point");
        FillRows(5);
        // SS_NOTIFY: a static window without it lets the system's hit tests through.
        HWND cover = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"STATIC", L"",
                                       WS_POPUP | WS_VISIBLE | SS_NOTIFY, window.left, window.top,
                                       found->probe + (covered ? 1 : 0), window.Height(), nullptr, nullptr, nullptr,
                                       nullptr);
        list_.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        StartDragOn(0);
        MoveTo(PointOn(2));
        EXPECT_EQ(list_.m_nDropIndex, covered ? -1 : 2);
        ReleaseAt(PointOn(2));
        ::DestroyWindow(cover);
    }
}

// In the main window the target shows as the selection, which the dragged row loses to it, and the
// button's release is no click on the row under the pointer: after a drop, or a drag that lost the
// capture, no row is selected. A click afterwards selects and loads its row as ever.
class MainWindowRowDrag : public MainDialogTest {
protected:
    CPoint PointOn(int row) const
    {
        const CRect rect = RowRect(row);
        return CPoint(20, (rect.top + rect.bottom) / 2);
    }
    // Put before the press where the button will be released, since the main window looks for a
    // clicked row under the cursor: moved later, the system would report a move without the button,
    // which ends the press.
    void RestCursorOn(int row)
    {
        const CPoint screen = ui::ClientToScreen(list_, PointOn(row));
        ::SetCursorPos(screen.x, screen.y);
        ui::PumpMessages();
    }
    void Post(UINT message, WPARAM keys, CPoint point)
    {
        ::PostMessageW(list_, message, keys, MAKELPARAM(point.x, point.y));
        ui::PumpMessages();
    }
    std::string Order() const
    {
        std::string order;
        for (int row = 0; row < dlg_.m_fileList.GetItemCount(); ++row) {
            const std::string path = dlg_.m_fileList.GetItemText(row, 0).Str();
            order += (order.empty() ? "" : " ") + path.substr(path.find("track") + 5, 1);
        }
        return order;
    }
    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        for (int row = dlg_.m_fileList.GetNextItem(-1, LVNI_SELECTED); row >= 0;
             row = dlg_.m_fileList.GetNextItem(row, LVNI_SELECTED))
            rows.push_back(row);
        return rows;
    }
};

// The file being edited stays loaded through a drag, its unsaved edits too, and its row is selected
// again after the drop or a lost capture; nothing is asked.
TEST_F(MainWindowRowDrag, TheDraggedRowKeepsItsEditsAndIsSelectedAgainAfterADropOrALostCapture)
{
    const struct {
        const char* what;
        int row, target;
        bool loseCapture;
        const char* order;
    } cases[] = {
        {"1 onto 3", 0, 2, false, "2 3 1 4 5"},
        {"4 onto 3", 3, 2, false, "2 3 1 4 5"},
        {"2 onto 3", 1, 2, false, "2 1 3 4 5"},
        {"2 onto 5", 1, 4, false, "2 3 4 5 1"},
        {"a lost capture", 1, 3, true, "2 3 4 5 1"},
    };
    AddFiles(5);
    ui::MessageBoxAnswerer boxes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dlg_.SendMessage(WM_COMMAND, ID_ACTION_UNDO);
        dlg_.m_fileList.SetItemState(c.row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ui::PumpMessages();
        const CString dragged = dlg_.m_fileList.GetItemText(c.row, 0);
        ui::SetText(dlg_.GetDlgItem(IDC_TITLE), "Typed before the drag");
        const CPoint press = PointOn(c.row);
        RestCursorOn(c.target);
        Post(WM_LBUTTONDOWN, MK_LBUTTON, press);
        Post(WM_MOUSEMOVE, MK_LBUTTON, CPoint(press.x, press.y + ::GetSystemMetrics(SM_CYDRAG) + 2));
        Post(WM_MOUSEMOVE, MK_LBUTTON, PointOn(c.target));
        ASSERT_EQ(Selected(), std::vector<int>{c.target});
        if (c.loseCapture) {
            ::SetCapture(dlg_.m_hWnd);
            ::ReleaseCapture();
        }
        Post(WM_LBUTTONUP, 0, PointOn(c.target));
        EXPECT_EQ(Order(), c.order);
        ASSERT_EQ(Selected().size(), 1u);
        EXPECT_EQ(dlg_.m_fileList.GetItemText(Selected()[0], 0), dragged.Str().c_str());
        EXPECT_EQ(ui::WindowText(dlg_.GetDlgItem(IDC_TITLE)), "Typed before the drag");
        EXPECT_TRUE(dlg_.m_edits.Edits(dragged.Str()));
    }
    EXPECT_TRUE(boxes.Seen().empty());
    dlg_.SendMessage(WM_COMMAND, ID_ACTION_UNDO);
    RestCursorOn(2);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, PointOn(2));
    Post(WM_LBUTTONUP, 0, PointOn(2));
    EXPECT_EQ(Selected(), std::vector<int>{2});
    EXPECT_EQ(dlg_.m_edits.Files().front().path, std::string(dlg_.m_fileList.GetItemText(2, 0)));
}

} // namespace
