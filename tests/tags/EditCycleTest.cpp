// Selecting, saving and undoing: which actions load a file, and when Save writes, refuses or reports.
#include "res/resource.h"
#include "support/Id3Reader.h"
#include "support/Ui.h"
#include "tags/FileCallFault.h"
#include "tags/TagDialogTest.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <map>

namespace {

using namespace id3reader;
using EditCycle = TagDialogTest;

TEST_F(EditCycle, UndoRightAfterStartShowsEmptyFieldsAndNone)
{
    Type(IDC_TITLE, "Typed");
    Command(ID_ACTION_UNDO);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"", "", "", "", "None", ""}));
}

TEST_F(EditCycle, UndoPutsBackWhatWasLoadedAndThenWhatWasSaved)
{
    AddTaggedFile("song.mp3", FullTag("Loaded"));
    SelectRow(0);
    Type(IDC_TITLE, "Edited");
    dlg_.m_genreCombo.SetCurSel(3);
    Command(ID_ACTION_UNDO);
    EXPECT_EQ(Shown(), FullTagShown("Loaded"));

    Type(IDC_TITLE, "Saved");
    dlg_.m_genreCombo.SetCurSel(3);
    Command(ID_FILE_SAVE);
    Type(IDC_TITLE, "Edited again");
    dlg_.m_genreCombo.SetCurSel(4);
    Command(ID_ACTION_UNDO);
    EXPECT_EQ(FieldText(IDC_TITLE), "Saved");
    EXPECT_EQ(GenreShown(), "Dance");
}

TEST_F(EditCycle, ArrowKeysLoadEachFileInTurn)
{
    for (const char* title : {"One", "Two", "Three"})
        AddTaggedFile(std::string(title) + ".mp3", FullTag(title));
    SelectRow(0);
    ::SetFocus(list_);
    ui::PressKey(list_, VK_DOWN);
    EXPECT_EQ(Shown(), FullTagShown("Two"));
    ui::PressKey(list_, VK_DOWN);
    EXPECT_EQ(Shown(), FullTagShown("Three"));
    ui::PressKey(list_, VK_UP);
    EXPECT_EQ(Shown(), FullTagShown("Two"));
}

TEST_F(EditCycle, AClickLoadsItsRowAndAClickBelowTheRowsLoadsNothing)
{
    AddTaggedFile("one.mp3", FullTag("One"));
    AddTaggedFile("two.mp3", FullTag("Two"));
    ClickRow(1);
    EXPECT_EQ(Shown(), FullTagShown("Two"));

    Type(IDC_TITLE, "Edited");
    CRect last = RowRect(1);
    ui::Click(list_, CPoint(last.left + 20, last.bottom + 30));
    EXPECT_EQ(FieldText(IDC_TITLE), "Edited");

    // A click on the row already selected loads its file again.
    ClickRow(1);
    EXPECT_EQ(Shown(), FullTagShown("Two"));
}

TEST_F(EditCycle, ChoosingAnotherRowDropsEditsWithoutAsking)
{
    AddTaggedFile("one.mp3", FullTag("One"));
    AddTaggedFile("two.mp3", FullTag("Two"));
    ClickRow(0);
    Type(IDC_TITLE, "Edited");
    ui::MessageBoxAnswerer boxes;
    ClickRow(1);
    ClickRow(0);
    EXPECT_EQ(Shown(), FullTagShown("One"));
    EXPECT_TRUE(boxes.Seen().empty());
}

// The fields after a too-long one are taken too, the length message comes once, and the tag is saved.
TEST_F(EditCycle, TooLongTextsReadFromATagAreSavedWholeAfterOneMessage)
{
    const std::string title(40, 't');
    const std::string album(35, 'a');
    const std::string path = AddTaggedFile(
        "long.mp3", V2TagOf({TextFrame("TIT2", title), TextFrame("TALB", album), TextFrame("TPE1", "Old artist")}));
    SelectRow(0);
    EXPECT_EQ(FieldText(IDC_TITLE), title);
    Type(IDC_ARTIST, "New artist");
    Type(IDC_COMMENT, "New comment");

    ui::MessageBoxAnswerer boxes;
    Command(ID_FILE_SAVE);

    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "Please enter no more than 30 characters.");
    const fixture::Bytes file = fixture::ReadFile(path);
    const V2Tag v2 = ReadV2(file);
    EXPECT_EQ(v2.Text("TIT2"), title);
    EXPECT_EQ(v2.Text("TALB"), album);
    EXPECT_EQ(v2.Text("TPE1"), "New artist");
    EXPECT_EQ(v2.Text("COMM"), "New comment");
    EXPECT_EQ(ReadV1(file).title, title.substr(0, 30));
    EXPECT_EQ(BetweenTags(file), Audio());
}

// Before the first load there is no file to save into; once the loaded file's row has left the list
// the fields can no longer be told apart from another file's. Save says so and keeps what was typed.
TEST_F(EditCycle, SaveWithoutTheLoadedFileInTheListAsksToSelectOne)
{
    const struct {
        const char* how;
        UINT command;  // 0: the Delete key
    } removals[] = {{"before any load", 0}, {"Remove File", ID_FILE_REMOVE}, {"New File List", ID_FILE_NEWLIST},
                    {"Delete key", 0}};
    for (const auto& removal : removals) {
        SCOPED_TRACE(removal.how);
        dlg_.m_fileList.DeleteAllItems();
        const std::string path = AddTaggedFile("song.mp3", FullTag("Untouched"));
        const fixture::Bytes before = fixture::ReadFile(path);
        if (removal.how != removals[0].how) {
            SelectRow(0);
            ui::MessageBoxAnswerer yes(IDYES);
            if (removal.command) {
                Command(removal.command);
            } else {
                ::SetFocus(list_);
                ui::PressKey(list_, VK_DELETE);
            }
            ASSERT_EQ(dlg_.m_fileList.GetItemCount(), 0);
        }
        Type(IDC_TITLE, "Typed");

        ui::MessageBoxAnswerer boxes;
        Command(ID_FILE_SAVE);

        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].text, "Select a file in the list before saving.");
        EXPECT_EQ(fixture::ReadFile(path), before);
        EXPECT_EQ(FieldText(IDC_TITLE), "Typed");
    }
}

// A file that could not be read when it was selected shows nothing and says why in the status bar;
// Save then writes nothing and gives the same reason, keeping what was typed. Once the file can be
// read, a click on it loads it and the hint comes back.
TEST_F(EditCycle, AFileThatCouldNotBeReadIsNotSavedAndSaysWhy)
{
    const struct {
        const char* name;
        DWORD error;
    } cases[] = {{"locked.mp3", ERROR_SHARING_VIOLATION}, {"vanished.mp3", ERROR_FILE_NOT_FOUND}};
    const std::string hint = ui::WindowText(dlg_.m_statusBar.m_hWnd);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = AddTaggedFile(c.name, FullTag("Readable"));
        const int row = dlg_.m_fileList.GetItemCount() - 1;
        const fixture::Bytes before = fixture::ReadFile(path);
        HANDLE locked = INVALID_HANDLE_VALUE;
        if (c.error == ERROR_SHARING_VIOLATION)
            locked = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        else
            std::filesystem::remove(path);
        SelectRow(row);
        const std::string reason = path + " could not be read: " + FailureReason(c.error) + ".";
        EXPECT_EQ(Shown(), (std::vector<std::string>{"", "", "", "", "None", ""}));
        EXPECT_EQ(ui::WindowText(dlg_.m_statusBar.m_hWnd), reason);

        Type(IDC_TITLE, "Typed");
        ui::MessageBoxAnswerer boxes;
        Command(ID_FILE_SAVE);
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].text, reason + " Its tag was not saved; select the file again once it can be read.");
        EXPECT_EQ(FieldText(IDC_TITLE), "Typed");

        if (locked != INVALID_HANDLE_VALUE)
            ::CloseHandle(locked);
        else
            fixture::WriteFile(path, before);
        EXPECT_EQ(fixture::ReadFile(path), before);
        ClickRow(row);
        EXPECT_EQ(Shown(), FullTagShown("Readable"));
        EXPECT_EQ(ui::WindowText(dlg_.m_statusBar.m_hWnd), hint);
    }
}

// A failed save is reported by a box of the program's own that names the file and says why; the file
// stays as it was, and the fields keep what was typed.
TEST_F(EditCycle, ASaveThatFailsSaysWhy)
{
    const std::string locked = AddTaggedFile("locked.mp3", FullTag("Locked"));
    const std::string refused = AddTaggedFile("refused.mp3", FullTag("Refused"));
    const std::string vanished = AddTaggedFile("vanished.mp3", FullTag("Vanished"));
    const fixture::Bytes lockedBefore = fixture::ReadFile(locked);
    const fixture::Bytes refusedBefore = fixture::ReadFile(refused);
    const std::map<std::string, std::string> reasons = {{locked, "the file is used by another program"},
                                                        {refused, "access is denied"}};

    for (int row = 0; row < 3; ++row) {
        const std::string path = dlg_.m_fileList.GetItemText(row, 0).Str();
        SCOPED_TRACE(path);
        SelectRow(row);
        Type(IDC_TITLE, "Typed");
        if (path == vanished)
            std::filesystem::remove(vanished);
        HANDLE reader = ::CreateFileA(locked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
        // The system refuses this one, as it does a read-only file (which Wine lets its root user write).
        g_fileCallFault.failAt = path == refused ? g_fileCallFault.calls + 1 : 0;
        g_fileCallFault.error = ERROR_ACCESS_DENIED;
        ui::MessageBoxAnswerer boxes;
        Command(ID_FILE_SAVE);
        ::CloseHandle(reader);
        g_fileCallFault = {};

        ASSERT_EQ(boxes.Seen().size(), 1u);
        const ui::MessageBoxSeen& box = boxes.Seen()[0];
        EXPECT_EQ(box.caption, "Corvella");
        EXPECT_EQ(box.owner, nullptr);
        const std::string prefix = "The tag was not saved to the file " + path + ": ";
        EXPECT_EQ(box.text.substr(0, prefix.size()), prefix);
        if (reasons.count(path))
            EXPECT_EQ(box.text, prefix + reasons.at(path) + ".");
        else
            EXPECT_GT(box.text.size(), prefix.size() + 1) << "no reason given";
        EXPECT_EQ(FieldText(IDC_TITLE), "Typed");
    }
    EXPECT_EQ(fixture::ReadFile(locked), lockedBefore);
    EXPECT_EQ(fixture::ReadFile(refused), refusedBefore);
    EXPECT_FALSE(std::filesystem::exists(vanished));
}

} // namespace
