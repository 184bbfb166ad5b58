// New File List, Add File (through the system's open-file dialog), Remove File and Exit.
#include "res/resource.h"
#include "support/MainDialogFixture.h"
#include "support/Ui.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Fixture with shorthand for the commands. Command sends WM_COMMAND rather than posting it, so the
// handler, and any message box it raises, has finished before the next check runs. Row reads the
// path shown in column 0 of a row.
class FileListCommands : public MainDialogTest {
protected:
    void Command(UINT id) { dlg_.SendMessage(WM_COMMAND, id, 0); }
    int Rows() const { return dlg_.m_fileList.GetItemCount(); }
    std::string Row(int row) const { return std::string(dlg_.m_fileList.GetItemText(row, 0)); }
};

TEST_F(FileListCommands, AddFileAppendsTheChosenFilesThroughTheOpenFileDialog)
{
    // One row is already in the list, so the two chosen files must be appended after it and land
    // at rows 1 and 2.
    AddFiles(1);
    fixture::WriteMp3Frames(dir_.File("b.mp3"), 2);
    fixture::WriteMp3Frames(dir_.File("c.mp3"), 2);

    // Several quoted names in one string select more than one file at once in the dialog. The
    // returned record notes the dialog's title, its filter text and whether the read-only box was
    // shown.
    FileDialogSeen seen = AddThroughFileDialog(L"\"b.mp3\" \"c.mp3\"");

    EXPECT_EQ(seen.title, "Add Files to Edit");
    EXPECT_EQ(seen.filter, "MP3 Files (*.mp3)");
    EXPECT_FALSE(seen.readOnlyBoxShown);
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Row(1), dir_.File("b.mp3"));
    EXPECT_EQ(Row(2), dir_.File("c.mp3"));
    // The small image list holds one picture per row, so three rows give three pictures.
    EXPECT_EQ(::ImageList_GetImageCount(dlg_.m_fileList.GetImageList(LVSIL_SMALL)), 3);
}

// The dialog gives the names whole, in any script. (A path longer than MAX_PATH typed into it
// crashes Wine's own dialog, inside comdlg32: that one is added by a drop in the drop's test.)
TEST_F(FileListCommands, AddFileListsFilesNamedInAnyScriptByTheirRealPaths)
{
    std::vector<ScriptFile> files = WriteFilesNamedInAnyScript();
    // Leaves out the last file written, which this dialog is not given.
    files.pop_back();
    for (const ScriptFile& file : files) {
        SCOPED_TRACE(FromWide(file.path).Str());
        // The list is emptied on each round, so every file must arrive as row 0.
        dlg_.m_fileList.DeleteAllItems();
        // A fresh answerer on each round records any message box raised for that file alone. An
        // empty record means the name was taken without complaint.
        ui::MessageBoxAnswerer boxes;
        AddThroughFileDialog(L"\"" + file.path + L"\"");
        EXPECT_TRUE(boxes.Seen().empty());
        ASSERT_EQ(Rows(), 1);
        EXPECT_EQ(Row(0), FromWide(file.path).Str());
        ExpectRowOpens(0, file.path);
        ExpectRowEditsTheFile(0, file);
    }
}

TEST_F(FileListCommands, CancellingTheOpenFileDialogAddsNothing)
{
    fixture::WriteMp3Frames(dir_.File("b.mp3"), 2);
    // Per the test's name, the true argument cancels the dialog instead of accepting the name.
    AddThroughFileDialog(L"b.mp3", true);
    EXPECT_EQ(Rows(), 0);
    // Nothing was added, so the image list has not been set up either.
    EXPECT_FALSE(dlg_.m_fileList.m_bImageListReady);
}

TEST_F(FileListCommands, TheListStopsAt500FilesWithOneMessage)
{
    const struct {
        int rowsBefore;
        int filesChosen;
    } cases[] = {{498, 3}, {500, 1}};
    for (const auto& c : cases) {
        // Brings the list to exactly rowsBefore rows. After the first case it already holds 500,
        // and the second case still expects 500.
        FillRows(c.rowsBefore);
        std::wstring names;
        for (int i = 0; i < c.filesChosen; ++i) {
            std::wstring name = L"chosen" + std::to_wstring(i) + L".mp3";
            fixture::WriteFile(dir_.File(name), fixture::Mp3Frames(2));
            names += L"\"" + name + L"\" ";
        }
        ui::MessageBoxAnswerer boxes;
        AddThroughFileDialog(names);

        EXPECT_EQ(Rows(), 500) << c.rowsBefore;
        ASSERT_EQ(boxes.Seen().size(), 1u) << c.rowsBefore;
        // The message is checked against the name of the running test program.
        ExpectFileLimitMessage(boxes.Seen()[0], "app_tests");
    }
}

TEST_F(FileListCommands, NewFileListAsksFirstAndStartsAFreshImageList)
{
    {
        // The answer would be Yes, yet an empty list must not ask at all.
        ui::MessageBoxAnswerer boxes(IDYES);
        Command(ID_FILE_NEWLIST);
        EXPECT_TRUE(boxes.Seen().empty()) << "no question on an empty list";
    }
    AddFiles(2);
    {
        // No keeps both rows.
        ui::MessageBoxAnswerer boxes(IDNO);
        Command(ID_FILE_NEWLIST);
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(Rows(), 2);
    }
    ui::MessageBoxAnswerer boxes(IDYES);
    Command(ID_FILE_NEWLIST);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    const ui::MessageBoxSeen& box = boxes.Seen()[0];
    EXPECT_EQ(box.text, "Would you like to create a new list of files to edit?");
    EXPECT_EQ(box.caption, "Corvella");
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_TRUE(box.hasYesNo && box.questionIcon);
    EXPECT_EQ(Rows(), 0);
    // Starting a new list drops the image list entirely. The next add must build a new one, which
    // then counts just one picture.
    EXPECT_EQ(dlg_.m_fileList.GetImageList(LVSIL_SMALL), nullptr);
    EXPECT_FALSE(dlg_.m_fileList.m_bImageListReady);

    AddFiles(1);
    EXPECT_EQ(::ImageList_GetImageCount(dlg_.m_fileList.GetImageList(LVSIL_SMALL)), 1);
}

// Without a selected row Remove File is greyed out and does nothing, an empty list included.
TEST_F(FileListCommands, RemoveFileWithoutASelectedRowDoesNothing)
{
    // Both an empty list and a filled one are tried, with no row selected in either.
    for (int rows : {0, 3}) {
        FillRows(rows);
        // Yes would confirm any question that appeared, so an unchanged row count proves no
        // removal was even offered.
        ui::MessageBoxAnswerer boxes(IDYES);
        Command(ID_FILE_REMOVE);
        EXPECT_TRUE(boxes.Seen().empty()) << rows;
        EXPECT_EQ(Rows(), rows);
    }
}

TEST_F(FileListCommands, RemoveFileAsksAndRemovesOnlyTheSelectedRow)
{
    std::vector<std::string> paths = AddFiles(3);
    // Selects the middle row, so the check can show that the rows on both sides survive.
    SelectRow(1);
    {
        ui::MessageBoxAnswerer boxes(IDNO);
        Command(ID_FILE_REMOVE);
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].text, "Would you like to remove selected files from the list?");
        EXPECT_TRUE(boxes.Seen()[0].hasYesNo && boxes.Seen()[0].questionIcon);
        EXPECT_EQ(Rows(), 3);
    }
    ui::MessageBoxAnswerer boxes(IDYES);
    Command(ID_FILE_REMOVE);
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Row(0), paths[0]);
    EXPECT_EQ(Row(1), paths[2]);
    // After removal the tag fields are cleared, and the genre box shows "None".
    for (int id : {IDC_TITLE, IDC_ARTIST, IDC_ALBUM, IDC_YEAR, IDC_COMMENT})
        EXPECT_EQ(FieldText(id), "") << id;
    EXPECT_EQ(FieldText(IDC_GENRE), "None");
}

TEST_F(FileListCommands, ExitWithoutUnsavedChangesEndsAtOnceWithoutAQuestion)
{
    AddFiles(1);
    SelectRow(0);
    ui::MessageBoxAnswerer boxes;
    // The handle is kept before Exit, because the window is gone afterwards and only IsWindow on
    // the saved handle can confirm that.
    HWND window = dlg_.m_hWnd;
    Command(ID_FILE_EXIT);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(boxes.Seen().empty());
}

} // namespace
