// Files dropped from the shell onto the list: WM_DROPFILES with a real drop block.
#include "res/resource.h"
#include "support/MainDialogFixture.h"
#include "support/Ui.h"
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Adds row readers and a file writer over MainDialogTest, used by the drop tests below, which all
// drop onto the dialog's own file list.
class DropFiles : public MainDialogTest {
protected:
    int Rows() const { return dlg_.m_fileList.GetItemCount(); }
    std::string Row(int row) const { return std::string(dlg_.m_fileList.GetItemText(row, 0)); }
    // Asks the list view itself with LVM_GETITEMW and LVIF_IMAGE, so the result is the image index
    // the control stores for the row.
    int ImageOf(int row) const
    {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        ::SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return item.iImage;
    }
    // Writes two MP3 frames to a file in the test folder and returns its path, so a drop names a
    // file that exists and has an icon.
    std::string Mp3(const std::string& name)
    {
        std::string path = dir_.File(name);
        fixture::WriteMp3Frames(path, 2);
        return path;
    }
};

// The 500-row limit applies to the whole drop: one that would take the list past 500 adds none of
// its paths and shows one message. A missing path still counts. With 498 rows, {file, missing}
// gives 500, which is not over, so only the file is added (499). With 499 rows the same drop gives
// 501, so nothing is added and the list stays at 499.
TEST_F(DropFiles, TheLimitOf500RowsHoldsForTheWholeDropAndCountsSkippedItems)
{
    const std::string file = Mp3("dropped.mp3");
    const std::string missing = dir_.File("gone.mp3");
    const struct {
        int rowsBefore;
        std::vector<std::string> dropped;
        int rowsAfter;
    } cases[] = {
        {499, {file}, 500},
        {499, {file, file}, 499},
        {0, std::vector<std::string>(500, file), 500},
        {0, std::vector<std::string>(501, file), 0},
        {499, {file, missing}, 499},
        {498, {file, missing}, 499},
    };
    // FillRows sets the starting count for each case, so the cases do not build on one another.
    for (const auto& c : cases) {
        FillRows(c.rowsBefore);
        ui::MessageBoxAnswerer boxes;
        ui::DropFiles(list_, c.dropped);
        const std::string label = std::to_string(c.rowsBefore) + " + " + std::to_string(c.dropped.size());
        EXPECT_EQ(Rows(), c.rowsAfter) << label;
        // The total comes from the number of paths dropped, not from the files that exist, which
        // is why {499, {file, missing}} still expects the message.
        bool overLimit = c.rowsBefore + c.dropped.size() > 500;
        ASSERT_EQ(boxes.Seen().size(), overLimit ? 1u : 0u) << label;
        if (overLimit)
            ExpectFileLimitMessage(boxes.Seen()[0], "filelist_tests");
    }
}

// No filter: whatever the shell has an icon for becomes a row, at the end, in the shell's order.
TEST_F(DropFiles, FoldersAndOtherFilesBecomeRowsAtTheEndAndMissingPathsAreSkipped)
{
    // Row 1 is selected and the drop point lies over row 1, yet the new rows go to the end and the
    // selection stays where it was.
    std::vector<std::string> listed = AddFiles(3);
    SelectRow(1);
    std::filesystem::create_directory(dir_.File("folder"));
    fixture::WriteFile(dir_.File("notes.txt"), {'h', 'i'});
    // The drop has a text file, a missing path, a folder and a path that is already listed. The
    // missing one is skipped and the repeated path becomes a second row, so 3 + 3 = 6 rows.
    const std::vector<std::string> dropped = {dir_.File("notes.txt"), dir_.File("gone.mp3"), dir_.File("folder"),
                                              listed[0]};
    ui::MessageBoxAnswerer boxes;
    ui::DropFiles(list_, dropped, CPoint(RowRect(1).left + 5, RowRect(1).top + 3));

    ASSERT_EQ(Rows(), 6);
    EXPECT_EQ(Row(3), dropped[0]);
    EXPECT_EQ(Row(4), dropped[2]);
    EXPECT_EQ(Row(5), listed[0]);
    // Row n has image n, so a repeated path also gets an image list entry of its own rather than
    // sharing one.
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(ImageOf(row), row) << "each row has an icon of its own";
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(dlg_.m_fileList.GetNextItem(-1, LVNI_SELECTED), 1) << "new rows are not selected";
}

// Every script, and a path longer than MAX_PATH: each row shows the real full path, opens the very
// file, shows its title and saves what is typed, in its own script.
TEST_F(DropFiles, FilesNamedInAnyScriptAndOfAnyLengthAreListedByTheirRealPaths)
{
    // The paths are dropped as wide strings, and each row's text is compared with FromWide's
    // conversion of the same path.
    const std::vector<ScriptFile> files = WriteFilesNamedInAnyScript();
    std::vector<std::wstring> paths;
    for (const ScriptFile& file : files)
        paths.push_back(file.path);
    ui::MessageBoxAnswerer boxes;
    ui::DropFiles(list_, paths);
    EXPECT_TRUE(boxes.Seen().empty());
    ASSERT_EQ(Rows(), static_cast<int>(files.size()));
    for (int row = 0; row < Rows(); ++row) {
        EXPECT_EQ(Row(row), FromWide(files[row].path).Str());
        EXPECT_EQ(ImageOf(row), row);
        ExpectRowOpens(row, files[row].path);
        ExpectRowEditsTheFile(row, files[row]);
    }
}

// A path of any length is kept whole: every length from MAX_PATH on loads its own file's title and
// saves into that file.
TEST_F(DropFiles, FilesAtEveryPathLengthPastMaxPathShowAndSaveTheirOwnTitles)
{
    // Drops trailing folder names until the folder plus 10 characters fits within MAX_PATH. The
    // search starts at size() - 2 to skip the folder's own trailing backslash, and erase keeps the
    // separator that was found, so the folder still ends in a backslash.
    std::wstring folder = MakeDeepFolder();
    while (folder.size() + 10 > MAX_PATH)
        folder.erase(folder.find_last_of(L'\\', folder.size() - 2) + 1);
    std::vector<ScriptFile> files;
    std::vector<std::wstring> paths;
    // Lengths MAX_PATH through 340 give 81 files. Each name is padded with 'n' so that folder +
    // padding + ".mp3" is exactly length characters. Because folder.size() + 10 <= MAX_PATH, the
    // padding is always at least 6 characters.
    for (size_t length = MAX_PATH; length <= 340; ++length) {
        paths.push_back(folder + std::wstring(length - folder.size() - 4, L'n') + L".mp3");
        files.push_back({paths.back(), "A path of " + std::to_string(length) + " characters"});
        WriteTitledFile(files.back());
    }
    ui::DropFiles(list_, paths);
    ASSERT_EQ(Rows(), static_cast<int>(files.size()));
    for (int row = 0; row < Rows(); ++row) {
        EXPECT_EQ(Row(row), FromWide(files[row].path).Str());
        ExpectRowEditsTheFile(row, files[row]);
    }
}

// The cursor the user sees while each row goes in.
class CursorWhileInserting {
public:
    // Hooks the calls sent on this thread and records the cursor each time LVM_INSERTITEMW reaches
    // the list. The hook procedure gets no object, so the state is static, and constructing a
    // recorder clears the vector shared by all instances.
    explicit CursorWhileInserting(HWND list)
        : hook_(::SetWindowsHookExW(WH_CALLWNDPROC, &OnSent, nullptr, ::GetCurrentThreadId()))
    {
        s_list = list;
        s_cursors.clear();
    }
    ~CursorWhileInserting() { ::UnhookWindowsHookEx(hook_); }
    const std::vector<HCURSOR>& Seen() const { return s_cursors; }

private:
    // WH_CALLWNDPROC runs before the list's window procedure handles the message, so the recorded
    // cursor is the one in place as each row goes in.
    static LRESULT CALLBACK OnSent(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && sent->hwnd == s_list && sent->message == LVM_INSERTITEMW)
            s_cursors.push_back(::GetCursor());
        // Passes the call on so that any other hooks still see the message.
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HWND s_list = nullptr;
    static inline std::vector<HCURSOR> s_cursors;
    HHOOK hook_;
};

TEST_F(DropFiles, ABatchOfMoreThanAFewFilesShowsTheWaitCursor)
{
    const HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    const std::string file = Mp3("dropped.mp3");
    // Five files must keep the normal cursor and six must show the wait cursor for every insert.
    // Each pass also checks that the cursor is restored after the drop.
    for (size_t files : {5u, 6u}) {
        CursorWhileInserting cursor(list_);
        ui::DropFiles(list_, std::vector<std::string>(files, file));
        // One record per LVM_INSERTITEMW, so this also checks that each copy of the repeated path
        // was inserted as its own row.
        ASSERT_EQ(cursor.Seen().size(), files);
        for (HCURSOR seen : cursor.Seen())
            EXPECT_EQ(seen == wait, files > 5) << files << " files";
        EXPECT_NE(::GetCursor(), wait) << "afterwards";
    }
}

// Once New File List is answered Yes, the list has no small image list. The next drop builds a new
// one that holds only the new file's icon, at index 0.
TEST_F(DropFiles, TheFirstDropAfterNewFileListStartsAFreshImageList)
{
    AddFiles(2);
    {
        ui::MessageBoxAnswerer yes(IDYES);
        dlg_.SendMessage(WM_COMMAND, ID_FILE_NEWLIST, 0);
    }
    ASSERT_EQ(dlg_.m_fileList.GetImageList(LVSIL_SMALL), nullptr);
    ui::DropFiles(list_, {Mp3("fresh.mp3")});
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(ImageOf(0), 0);
    EXPECT_EQ(::ImageList_GetImageCount(dlg_.m_fileList.GetImageList(LVSIL_SMALL)), 1);
}

} // namespace
