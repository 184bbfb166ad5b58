// Sorting the file list by a click on a column heading, through the real header and list view.
#include "res/resource.h"
#include "support/MainDialogFixture.h"
#include "support/Ui.h"
#include <gtest/gtest.h>

namespace {

// Sorting tests that set column texts directly and click real header items.
class FileListSort : public MainDialogTest {
protected:
    CFlatHeaderCtrl& Header() { return dlg_.m_fileList.m_headerCtrl; }

    // Clears the list and then appends one text-only row per string, in order, with no file or
    // image, so each case starts from exactly these rows.
    void SetRows(const std::vector<std::string>& texts)
    {
        dlg_.m_fileList.DeleteAllItems();
        for (const std::string& text : texts) {
            std::wstring wide = ToWide(text);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = dlg_.m_fileList.GetItemCount();
            // pszText points into wide, which lives until InsertItem has returned.
            item.pszText = &wide[0];
            dlg_.m_fileList.InsertItem(&item);
        }
    }
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < dlg_.m_fileList.GetItemCount(); ++row)
            texts.push_back(std::string(dlg_.m_fileList.GetItemText(row, column)));
        return texts;
    }
    void ClickHeading(int item) { ui::ClickHeaderItem(Header(), item); }
    int ImageOf(int row) const
    {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        dlg_.m_fileList.GetItem(&item);
        return item.iImage;
    }
};

// Resetting m_nSortColumn to -1 makes the first click a new column, so three clicks give
// ascending, descending, ascending. The order compares code points and is case sensitive. For
// example, "C:\Music\c.mp3" comes first because 'M' < 'm', and "B\y" comes before "a\x" because
// 'B' < 'a'. The expected code point order is "Abc" < "zoo" < "été" < "Ω" < "日" < "😀".
TEST_F(FileListSort, AHeadingClickSortsAscendingFirstThenReversesEachTime)
{
    const std::string kLong = "C:\\" + std::string(290, 'f') + "\\";
    const struct {
        const char* what;
        std::vector<std::string> rows, ascending, descending;
    } cases[] = {
        {"equal texts", {"b", "a", "b", "a"}, {"a", "a", "b", "b"}, {"b", "b", "a", "a"}},
        {"upper case before lower case", {"a", "Z", "b", "B"}, {"B", "Z", "a", "b"}, {"b", "a", "Z", "B"}},
        {"a folder name decides before the file name",
         {"C:\\music\\a\\x.mp3", "C:\\music\\B\\y.mp3", "C:\\Music\\c.mp3"},
         {"C:\\Music\\c.mp3", "C:\\music\\B\\y.mp3", "C:\\music\\a\\x.mp3"},
         {"C:\\music\\a\\x.mp3", "C:\\music\\B\\y.mp3", "C:\\Music\\c.mp3"}},
        {"a text that ends first is smaller", {"abc", "ab", "abcd", "a"}, {"a", "ab", "abc", "abcd"},
         {"abcd", "abc", "ab", "a"}},
        {"code point order, also outside the Basic Multilingual Plane",
         {"\u65e5", "\U0001F600", "\u00e9t\u00e9", "zoo", "\u03a9", "Abc"},
         {"Abc", "zoo", "\u00e9t\u00e9", "\u03a9", "\u65e5", "\U0001F600"},
         {"\U0001F600", "\u65e5", "\u03a9", "\u00e9t\u00e9", "zoo", "Abc"}},
        {"paths longer than MAX_PATH stay whole", {kLong + "b.mp3", kLong + "a.mp3"}, {kLong + "a.mp3", kLong + "b.mp3"},
         {kLong + "b.mp3", kLong + "a.mp3"}},
        {"one row", {"x"}, {"x"}, {"x"}},
        {"an empty list", {}, {}, {}},
    };
    for (const auto& c : cases) {
        dlg_.m_fileList.m_nSortColumn = -1;
        SetRows(c.rows);
        for (BOOL ascending : {TRUE, FALSE, TRUE}) {
            ClickHeading(0);
            EXPECT_EQ(Column(0), ascending ? c.ascending : c.descending) << c.what;
            EXPECT_EQ(dlg_.m_fileList.m_bSortAscending, ascending) << c.what;
            // The arrow shows the sort.
            BOOL arrowAscending = !ascending;
            EXPECT_EQ(Header().GetSortColumn(&arrowAscending), 0) << c.what;
            EXPECT_EQ(arrowAscending, ascending) << c.what;
        }
    }
}

// With one row the clicks still flip the direction. Called directly on this list, SortByColumnText
// returns FALSE for column 0 and for column 1.
TEST_F(FileListSort, TheDirectionFlipsEvenWhenThereIsNothingToSort)
{
    SetRows({"only"});
    ClickHeading(0);
    EXPECT_TRUE(dlg_.m_fileList.m_bSortAscending);
    ClickHeading(0);
    EXPECT_FALSE(dlg_.m_fileList.m_bSortAscending);
    EXPECT_FALSE(dlg_.m_fileList.SortByColumnText(0, TRUE, 0, -1));
    EXPECT_FALSE(dlg_.m_fileList.SortByColumnText(1, TRUE, 0, -1));
}

TEST_F(FileListSort, TheSelectedRowTakesItsSelectionIconAndTagAlong)
{
    std::vector<std::string> paths = AddFiles(3);
    SelectRow(0);
    // The added rows are already in ascending order, so the first click leaves them as they are
    // and the second one reverses them.
    ClickHeading(0); // already ascending
    ClickHeading(0);
    // The selected first row moves to row 2 and keeps its focus. Images move with their rows, so
    // row r has image 2 - r, and the loaded file is still paths[0].
    EXPECT_EQ(Column(0), (std::vector<std::string>{paths[2], paths[1], paths[0]}));
    EXPECT_EQ(dlg_.m_fileList.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_TRUE(dlg_.m_fileList.GetItemState(2, LVIS_FOCUSED));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(ImageOf(row), 2 - row);
    EXPECT_EQ(dlg_.m_edits.Files().front().path, paths[0]);
}

// A right-click shows the header's menu, which is cancelled. Then an HDN_ITEMCLICKW with iButton 1
// is sent by hand. Neither one sorts, and the sort column stays -1.
TEST_F(FileListSort, ARightClickOnTheHeaderDoesNotSort)
{
    SetRows({"b", "a"});
    ui::MenuAnswerer cancel(-1);
    CRect rect;
    Header().GetItemRect(0, rect);
    ui::RightClick(Header(), CPoint(20, rect.Height() / 2));
    NMHEADERW click{};
    click.hdr = {Header().m_hWnd, 0, HDN_ITEMCLICKW};
    click.iItem = 0;
    click.iButton = 1;
    dlg_.m_fileList.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(dlg_.m_fileList.m_nSortColumn, -1);
}

// The list view's own column click, as its parent hands it back, sets only the header's arrow.
TEST_F(FileListSort, AColumnClickFromTheListViewTurnsTheArrowAndLeavesTheRows)
{
    // LVN_COLUMNCLICK sent to the dialog only turns the header's arrow. A second click on the same
    // column flips it, and a different column starts ascending. The rows "b", "a" stay unsorted.
    dlg_.m_fileList.InsertColumn(1, "Second", LVCFMT_LEFT, 60);
    SetRows({"b", "a"});
    const struct {
        int column;
        BOOL ascending;
    } clicks[] = {{0, TRUE}, {0, FALSE}, {1, TRUE}, {0, TRUE}};
    for (const auto& click : clicks) {
        NMLISTVIEW notify{};
        notify.hdr = {list_, IDC_FILELIST, static_cast<UINT>(LVN_COLUMNCLICK)};
        notify.iItem = -1;
        notify.iSubItem = click.column;
        dlg_.SendMessage(WM_NOTIFY, IDC_FILELIST, reinterpret_cast<LPARAM>(&notify));
        BOOL ascending = !click.ascending;
        EXPECT_EQ(Header().GetSortColumn(&ascending), click.column);
        EXPECT_EQ(ascending, click.ascending);
    }
    EXPECT_EQ(Column(0), (std::vector<std::string>{"b", "a"}));
}

TEST_F(FileListSort, AfterColumnsWereReorderedAClickSortsByTheClickedColumnsOwnTexts)
{
    dlg_.m_fileList.InsertColumn(1, "Second", LVCFMT_LEFT, 60);
    dlg_.m_fileList.InsertColumn(2, "Third", LVCFMT_LEFT, 60);
    SetRows({"r1", "r2", "r3"});
    const char* third[] = {"c", "a", "b"};
    const char* second[] = {"x", "y", "z"};
    for (int row = 0; row < 3; ++row) {
        dlg_.m_fileList.SetItemText(row, 1, second[row]);
        dlg_.m_fileList.SetItemText(row, 2, third[row]);
    }
    // Header item 2 is shown first. The click on item 2 must sort by that item's own texts: c, a,
    // b becomes a, b, c. The other columns move with their rows, giving r2, r3, r1 and y, z, x.
    const int order[] = {2, 0, 1};
    Header().SetOrderArray(3, order);

    ClickHeading(2);
    EXPECT_EQ(dlg_.m_fileList.m_nSortColumn, 2);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"r2", "r3", "r1"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"y", "z", "x"}));
}

TEST_F(FileListSort, SortingFiveHundredRowsLoadsTheSelectedTagOnlyAFewTimes)
{
    std::vector<std::string> paths = AddFiles(1);
    // AddFileRow gives each row an icon, and then the text is replaced. Since 7919 shares no
    // factor with 500, i from 1 to 499 gives 499 different, scattered suffixes from 1001 to 1499.
    for (int i = 1; i < 500; ++i) {
        std::string path = paths[0] + std::to_string(1000 + (i * 7919) % 500);
        dlg_.m_fileList.AddFileRow(paths[0].c_str());
        dlg_.m_fileList.SetItemText(i, 0, path.c_str());
    }
    SelectRow(250);
    const std::string selected(dlg_.m_fileList.GetItemText(250, 0));
    for (int click = 0; click < 2; ++click) {
        // Records WM_SETTEXT to the title field during the click; a count of zero shows that
        // sorting did not reload the selected file.
        ui::SentMessageRecorder title(Item(IDC_TITLE));
        ClickHeading(0);
        int row = dlg_.m_fileList.GetNextItem(-1, LVNI_SELECTED);
        ASSERT_GE(row, 0);
        EXPECT_EQ(std::string(dlg_.m_fileList.GetItemText(row, 0)), selected);
        // The file stays loaded: the sort reads no tag.
        EXPECT_EQ(title.Count(WM_SETTEXT), 0) << "click " << click;
        EXPECT_EQ(dlg_.m_edits.Files().front().path, selected);
    }
}

} // namespace
