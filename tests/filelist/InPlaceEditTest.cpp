// Editing cells in place: in a list of the tests' own whose parent allows edits (answers 2), and in the
// main window, whose dialog does not.
#include "TestList.h"
#include "filelist/InPlaceEdit.h"
#include "support/MainDialogFixture.h"
#include "support/Ui.h"

namespace {

// The child id of the editor window. Editor() finds the editor by this id, so nullptr means no
// editor is open.
const int kEditorId = 30000;

// The tests count on 8 rows in which row r reads "r+1" in column 0 and "second r+1" in column 1,
// as their expectations show.
class InPlaceEdit : public TestListTest {
protected:
    void SetUp() override { CreateList(0, 8); }
    HWND Editor() const { return ::GetDlgItem(list_, kEditorId); }
    // The editor's place in the list's client area.
    CRect EditorRect() const
    {
        CRect rect;
        ::GetWindowRect(Editor(), &rect);
        ::MapWindowPoints(nullptr, list_, reinterpret_cast<LPPOINT>(&rect), 2);
        return rect;
    }
    // Where the editor over a cell starts: a little inside the cell.
    int CellEditorLeft(int row, int column) const
    {
        // The editor starts 4 pixels inside the cell. Column 1's cell begins after column 0's
        // width; only columns 0 and 1 are handled.
        return RowRect(row).left + (column == 1 ? list_.GetColumnWidth(0) : 0) + 4;
    }
    void PressF2On(int row)
    {
        // F2 acts on the focused row, so the row is focused, not selected.
        list_.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
        ::SetFocus(list_);
        ui::PressKey(list_, VK_F2);
    }
    void Type(const std::string& text)
    {
        // The characters are posted and then pumped, so they go through the editor's own handling
        // as typing would. The cast keeps characters above 127 from turning into negative values.
        for (char c : text)
            ::PostMessageW(Editor(), WM_CHAR, static_cast<unsigned char>(c), 1);
        ui::PumpMessages();
    }
    void ExpectNotification(size_t index, UINT code, UINT_PTR idFrom, WPARAM wParam, int item, int subItem,
                            const char* text, int cchTextMax) const
    {
        // ASSERT_LT in a void helper ends only the helper, and the test goes on.
        ASSERT_LT(index, parent_.seen.size());
        const CellNotification& seen = parent_.seen[index];
        EXPECT_EQ(seen.code, code);
        EXPECT_EQ(seen.hwndFrom, list_.m_hWnd);
        EXPECT_EQ(seen.idFrom, idFrom);
        EXPECT_EQ(seen.wParam, wParam);
        EXPECT_EQ(seen.mask, static_cast<UINT>(LVIF_TEXT));
        EXPECT_EQ(seen.item, item);
        EXPECT_EQ(seen.subItem, subItem);
        EXPECT_EQ(seen.hasText, text != nullptr);
        EXPECT_EQ(seen.text, text ? text : "");
        EXPECT_EQ(seen.cchTextMax, cchTextMax);
    }
};

// F2 sends LVN_BEGINLABELEDITW from the list, with row 2's text "3", cchTextMax 1, and idFrom and
// wParam both the list's id. The editor opens with all its text selected, in the list's font, over
// the cell. Enter then reports the text with idFrom set to the editor's id. Because applyText is
// set, the parent writes the text into the cell.
TEST_F(InPlaceEdit, F2OpensAnEditorOverTheFocusedRowsFirstCellAndEnterReportsTheText)
{
    parent_.applyText = true;
    PressF2On(2);
    ASSERT_EQ(parent_.seen.size(), 1u);
    ExpectNotification(0, LVN_BEGINLABELEDITW, kListId, kListId, 2, 0, "3", 1);

    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(::GetFocus(), Editor());
    EXPECT_EQ(ui::WindowText(Editor()), "3");
    // start and end begin at 1 and 0, so a result of 0 and 1 shows that EM_GETSEL wrote both.
    DWORD start = 1, end = 0;
    ::SendMessageW(Editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(::SendMessageW(Editor(), WM_GETFONT, 0, 0), ::SendMessageW(list_, WM_GETFONT, 0, 0));
    const CRect rect = EditorRect(), row = RowRect(2);
    EXPECT_EQ(rect.left, CellEditorLeft(2, 0));
    EXPECT_EQ(rect.Width(), list_.GetColumnWidth(0));
    EXPECT_EQ(rect.top, row.top);
    EXPECT_EQ(rect.bottom, row.bottom);

    Type("renamed");
    ui::PressKey(Editor(), VK_RETURN);
    ExpectNotification(1, LVN_ENDLABELEDITW, kEditorId, kListId, 2, 0, "renamed", 7);
    EXPECT_EQ(parent_.seen.size(), 2u);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(::GetFocus(), list_.m_hWnd);
    EXPECT_EQ(std::string(list_.GetItemText(2, 0)), "renamed") << "the parent applied it";
}

// The cell's text stays as it was unless the parent sets it; the next cell is asked for as the editor's
// own request, and opens when it exists.
TEST_F(InPlaceEdit, EndingKeysReportTheEditAndAskForTheNextCell)
{
    // Each case opens an editor, types "new" and presses one key. Escape reports no text. Tab, Up
    // and Down then request the next cell, with idFrom and wParam both the editor's id. Up on row
    // 0 requests nothing. Down on row 7 still requests row 8 with empty text, and Tab in column 1
    // requests column 2, but no editor opens because those cells do not exist.
    const struct {
        const char* what;
        UINT key;
        int row, column;
        bool cancelled;
        int nextRow, nextColumn; // -1: no request
        const char* nextText;
        bool opens;
    } cases[] = {
        {"Enter", VK_RETURN, 2, 0, false, -1, -1, nullptr, false},
        {"Escape", VK_ESCAPE, 2, 0, true, -1, -1, nullptr, false},
        {"Tab", VK_TAB, 2, 0, false, 2, 1, "second 3", true},
        {"Down", VK_DOWN, 2, 0, false, 3, 0, "4", true},
        {"Up", VK_UP, 2, 1, false, 1, 1, "second 2", true},
        {"Up on the first row", VK_UP, 0, 0, false, -1, -1, nullptr, false},
        {"Down on the last row", VK_DOWN, 7, 0, false, 8, 0, "", false},
        {"Tab in the last column", VK_TAB, 2, 1, false, 2, 2, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        parent_.seen.clear();
        ASSERT_NE(list_.BeginCellEdit(c.row, c.column), nullptr);
        Type("new");
        ui::PressKey(Editor(), c.key);

        // cchTextMax is 3 in every case, the cancelled one included.
        ExpectNotification(0, LVN_ENDLABELEDITW, kEditorId, kListId, c.row, c.column, c.cancelled ? nullptr : "new", 3);
        // Here the parent does not apply the text, so the cell keeps what it had, for example "3"
        // at row 2, column 0.
        const std::string original = c.column == 0 ? std::to_string(c.row + 1) : "second " + std::to_string(c.row + 1);
        EXPECT_EQ(std::string(list_.GetItemText(c.row, c.column)), original);
        if (c.nextRow < 0) {
            EXPECT_EQ(parent_.seen.size(), 1u);
        } else {
            ExpectNotification(1, LVN_BEGINLABELEDITW, kEditorId, kEditorId, c.nextRow, c.nextColumn, c.nextText,
                               static_cast<int>(strlen(c.nextText)));
        }
        ASSERT_EQ(Editor() != nullptr, c.opens);
        if (c.opens) {
            EXPECT_EQ(::GetFocus(), Editor());
            EXPECT_EQ(ui::WindowText(Editor()), c.nextText);
            EXPECT_EQ(EditorRect().left, CellEditorLeft(c.nextRow, c.nextColumn));
            EXPECT_EQ(EditorRect().top, RowRect(c.nextRow).top);
            ui::PressKey(Editor(), VK_ESCAPE);
        }
        EXPECT_EQ(Editor(), nullptr);
    }
}

// With the parent's answer shifted by -5, Down from row 5 requests row 1, that is 5 - 5 + 1.
TEST_F(InPlaceEdit, TheNextRowFollowsTheEditedItemWhereTheParentSaysItNowIs)
{
    parent_.endAnswerShift = -5;
    ASSERT_NE(list_.BeginCellEdit(5, 0), nullptr);
    ui::PressKey(Editor(), VK_DOWN);
    ASSERT_EQ(parent_.seen.size(), 2u);
    EXPECT_EQ(parent_.seen[1].item, 1);
}

// The editor opens as wide as column 1. Typing moves only its right edge, up to the client edge at
// most, and backspaces never pull that edge back.
TEST_F(InPlaceEdit, TypingWidensTheEditorUpToTheListsEdgeAndNeverNarrowsIt)
{
    CRect client;
    list_.GetClientRect(client);
    ASSERT_NE(list_.BeginCellEdit(2, 1), nullptr);
    const CRect opened = EditorRect();
    EXPECT_EQ(opened.Width(), list_.GetColumnWidth(1));

    Type("a somewhat longer text");
    const CRect typed = EditorRect();
    EXPECT_GT(typed.right, opened.right);
    EXPECT_LT(typed.right, client.right);
    Type(std::string(60, 'w'));
    EXPECT_EQ(EditorRect().right, client.right);
    Type("\b\b\b\b\b\b\b\b\b\b");
    EXPECT_EQ(EditorRect().right, client.right);
    EXPECT_EQ(EditorRect().left, opened.left);
    ui::PressKey(Editor(), VK_ESCAPE);

    // A text longer than its cell widens the editor when it opens.
    list_.SetItemText(3, 0, std::string(30, 'x').c_str());
    ASSERT_NE(list_.BeginCellEdit(3, 0), nullptr);
    EXPECT_GT(EditorRect().Width(), list_.GetColumnWidth(0));
}

// Where the list cannot scroll that far, the editor still lies over the cell.
TEST_F(InPlaceEdit, ACellOutOfViewIsFirstBroughtToTheListsLeftEdge)
{
    // Column 0 is 400 wide. Column 1 beyond the view is scrolled to the left edge, and column 0
    // scrolled 350 away is brought back to 0. With column 1 only 100 wide, the list cannot scroll
    // that far, so the cell stays inside the view.
    list_.SendMessage(LVM_SETCOLUMNWIDTH, 0, 400);
    CRect client;
    list_.GetClientRect(client);
    const struct {
        const char* what;
        int secondWidth;
        int column;
        int scrollBefore;
        bool atTheEdge;
    } cases[] = {
        {"right of the list", 300, 1, 0, true},
        {"left of the list", 300, 0, 350, true},
        {"right of the list, which cannot scroll that far", 100, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list_.SendMessage(LVM_SETCOLUMNWIDTH, 1, c.secondWidth);
        // Scrolls by the difference, so that each case starts from exactly scrollBefore.
        list_.Scroll(c.scrollBefore - ::GetScrollPos(list_, SB_HORZ), 0);
        ASSERT_EQ(::GetScrollPos(list_, SB_HORZ), c.scrollBefore);
        ASSERT_NE(list_.BeginCellEdit(2, c.column), nullptr);
        // RowRect moves with the scroll, and column 1 starts 400 pixels after it.
        const int cellLeft = RowRect(2).left + (c.column == 1 ? 400 : 0);
        EXPECT_EQ(EditorRect().left, cellLeft + 4);
        if (c.atTheEdge)
            EXPECT_EQ(cellLeft, 0);
        else
            EXPECT_TRUE(cellLeft > 0 && cellLeft < client.right) << cellLeft;
        ui::PressKey(Editor(), VK_ESCAPE);
    }
}

TEST_F(InPlaceEdit, NoEditorForACellThatIsNotThereOrTooNarrow)
{
    // Column 1 is narrowed to 4 pixels. Each point is (row, column): row -1, row 8 past the end,
    // the missing column 2, column -1, and the too-narrow (2, 1). None of them opens an editor.
    list_.SendMessage(LVM_SETCOLUMNWIDTH, 1, 4);
    const CPoint cells[] = {{-1, 0}, {8, 0}, {2, 2}, {2, -1}, {2, 1}};
    for (CPoint cell : cells) {
        EXPECT_EQ(list_.BeginCellEdit(cell.x, cell.y), nullptr) << cell.x << "," << cell.y;
        EXPECT_EQ(Editor(), nullptr);
    }
}

// With LVS_EDITLABELS a click on the focused row asks for the clicked cell; the first click on a row
// only focuses it.
TEST_F(InPlaceEdit, WithEditLabelsAClickOnTheFocusedRowAsksForTheClickedCell)
{
    // The first click only focuses row 1 and requests nothing. The second click on the same point
    // requests column 1 from the list.
    list_.ModifyStyle(0, LVS_EDITLABELS);
    const CRect row = RowRect(1);
    const CPoint secondColumn(list_.GetColumnWidth(0) + 20, (row.top + row.bottom) / 2);
    ui::Click(list_, secondColumn);
    EXPECT_TRUE(parent_.seen.empty());
    ui::Click(list_, secondColumn);
    ExpectNotification(0, LVN_BEGINLABELEDITW, kListId, kListId, 1, 1, "second 2", 8);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(EditorRect().left, CellEditorLeft(1, 1));
}

// Records the requests the main dialog is sent and what it answers them.
class EditRequestRecorder {
public:
    // WH_CALLWNDPROCRET runs after the window procedure returns, with its lResult, so the dialog's
    // answer to each request is captured. The hook has no object, so one static pointer holds the
    // recorder, and copying is deleted.
    EditRequestRecorder() : hook_(::SetWindowsHookExW(WH_CALLWNDPROCRET, &OnReturn, nullptr, ::GetCurrentThreadId()))
    {
        s_recorder = this;
    }
    ~EditRequestRecorder()
    {
        ::UnhookWindowsHookEx(hook_);
        s_recorder = nullptr;
    }
    EditRequestRecorder(const EditRequestRecorder&) = delete;
    EditRequestRecorder& operator=(const EditRequestRecorder&) = delete;

    struct Request {
        int item, subItem;
        std::string text;
        LRESULT answer;
    };
    std::vector<Request> requests;

private:
    static LRESULT CALLBACK OnReturn(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPRETSTRUCT* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        // The notify data is read as NMLVDISPINFOW only after its code shows a label edit request.
        if (code == HC_ACTION && s_recorder && sent->message == WM_NOTIFY) {
            const NMLVDISPINFOW* info = reinterpret_cast<const NMLVDISPINFOW*>(sent->lParam);
            if (info->hdr.code == LVN_BEGINLABELEDITW)
                s_recorder->requests.push_back({info->item.iItem, info->item.iSubItem,
                                                FromWide(info->item.pszText ? info->item.pszText : L"").Str(),
                                                sent->lResult});
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static EditRequestRecorder* s_recorder;
    HHOOK hook_;
};
EditRequestRecorder* EditRequestRecorder::s_recorder = nullptr;

using MainWindowCellEdit = MainDialogTest;

// The main dialog is asked about row 1's first cell with its full path and answers 0. No editor
// opens, the focus stays on the list and the text is unchanged.
TEST_F(MainWindowCellEdit, F2AsksTheDialogWhichRefusesAndNoEditorOpens)
{
    std::vector<std::string> paths = AddFiles(2);
    SelectRow(1);
    ::SetFocus(list_);
    EditRequestRecorder recorder;
    ui::PressKey(list_, VK_F2);
    ASSERT_EQ(recorder.requests.size(), 1u);
    EXPECT_EQ(recorder.requests[0].item, 1);
    EXPECT_EQ(recorder.requests[0].subItem, 0);
    EXPECT_EQ(recorder.requests[0].text, paths[1]);
    EXPECT_EQ(recorder.requests[0].answer, 0);
    EXPECT_EQ(::GetDlgItem(list_, kEditorId), nullptr);
    EXPECT_EQ(::GetFocus(), list_);
    EXPECT_EQ(std::string(dlg_.m_fileList.GetItemText(1, 0)), paths[1]);
}

} // namespace
