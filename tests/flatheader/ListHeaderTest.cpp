// The flat header as the main window's file list has it: attached to the list view's own header,
// and a column dragged there lands where the list shows it.
#include "flatheader/FHDragWnd.h"
#include "support/MainDialogFixture.h"
#include "support/Ui.h"

namespace {

using ListHeader = MainDialogTest;

TEST_F(ListHeader, TheListViewsOwnHeaderIsTheFlatHeaderWithARecordPerColumn)
{
    // The flat header subclasses the list view's own header, so its handle is the one
    // GetHeaderCtrl returns, and its control ID is 0.
    CFlatHeaderCtrl& header = dlg_.m_fileList.m_headerCtrl;
    EXPECT_EQ(header.m_hWnd, dlg_.m_fileList.GetHeaderCtrl());
    EXPECT_EQ(::GetDlgCtrlID(header), 0);
    // m_columnLimits keeps one record per column: one for the list's first column, then one more
    // after InsertColumn.
    EXPECT_EQ(header.m_columnLimits.size(), 1u);
    EXPECT_TRUE(header.GetStyle() & HDS_DRAGDROP);
    dlg_.m_fileList.InsertColumn(1, "Second", LVCFMT_LEFT, 60);
    EXPECT_EQ(header.m_columnLimits.size(), 2u);
}

TEST_F(ListHeader, AColumnDraggedInTheListMovesThere)
{
    // All three columns within the list's width.
    dlg_.m_fileList.SendMessage(LVM_SETCOLUMNWIDTH, 0, 60);
    // Three 60-pixel columns.
    dlg_.m_fileList.InsertColumn(1, "Second", LVCFMT_LEFT, 60);
    dlg_.m_fileList.InsertColumn(2, "Third", LVCFMT_LEFT, 60);
    CFlatHeaderCtrl& header = dlg_.m_fileList.m_headerCtrl;
    CRect first, third;
    header.GetItemRect(0, first);
    header.GetItemRect(2, third);
    const CPoint press((first.left + first.right) / 2, first.Height() / 2);
    // The drop point lies 5 pixels inside the last column's right edge, which the header takes as
    // drop order 3, after the last column.
    const CPoint drop(third.right - 5, third.Height() / 2);
    CPoint screen = ui::ClientToScreen(header, press);
    header.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    header.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    // A 20-pixel move leaves the drag box, so the drag window must exist before the drop move.
    header.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 20, press.y));
    ASSERT_NE(header.m_pDragWnd, nullptr);
    header.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(drop.x, drop.y));
    EXPECT_EQ(header.m_iDropOrder, 3);
    header.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(drop.x, drop.y));
    // Messages the drop posted are handled before the list's order is read.
    ui::PumpMessages();

    int order[3] = {};
    dlg_.m_fileList.GetColumnOrderArray(order, 3);
    // The first column moved to the end, so the order reads 1, 2, 0, and the sort column stays -1.
    EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(dlg_.m_fileList.m_nSortColumn, -1);
}

} // namespace
