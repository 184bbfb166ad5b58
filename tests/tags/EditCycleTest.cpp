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
    PickGenre(3);
    Command(ID_ACTION_UNDO);
    EXPECT_EQ(Shown(), FullTagShown("Loaded"));

    Type(IDC_TITLE, "Saved");
    PickGenre(3);
    Command(ID_FILE_SAVE);
    Type(IDC_TITLE, "Edited again");
    PickGenre(4);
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
    ui::MessageBoxAnswerer boxes;
    CRect last = RowRect(1);
    ui::Click(list_, CPoint(last.left + 20, last.bottom + 30));
    EXPECT_EQ(FieldText(IDC_TITLE), "Edited");
    EXPECT_EQ(dlg_.m_fileList.GetNextItem(-1, LVNI_SELECTED), 1);

    // A click on the row being edited keeps the edits; without any it loads the file again.
    ClickRow(1);
    EXPECT_EQ(FieldText(IDC_TITLE), "Edited");
    EXPECT_TRUE(boxes.Seen().empty());
    Command(ID_ACTION_UNDO);
    WriteTaggedFile("two.mp3", FullTag("Two, rewritten"));
    ClickRow(1);
    EXPECT_EQ(Shown(), FullTagShown("Two, rewritten"));
}

// A title too long for an ID3v1 tag can be corrected: the ID3v2 tag gets it whole, the ID3v1 tag as
// much as fits. No limit is met while typing and no length message comes.
TEST_F(EditCycle, LongTextsAreTypedAndSavedWhole)
{
    const std::string stored = "Symphony No. 9 in D minr, Op. 125: IV. Presto";
    const std::string corrected = "Symphony No. 9 in D minor, Op. 125: IV. Presto";
    const std::string path = AddTaggedFile("long.mp3", V2TagOf({TextFrame("TIT2", stored), TextFrame("TPE1", "Old")}));
    SelectRow(0);
    HWND title = Item(IDC_TITLE);
    ::SetFocus(title);
    ::SendMessageW(title, EM_SETSEL, 23, 24);  // the "r" of "minr"
    for (wchar_t typed : std::wstring(L"or"))
        ::PostMessageW(title, WM_CHAR, typed, 1);
    ui::PumpMessages();
    ASSERT_EQ(FieldText(IDC_TITLE), corrected);
    std::string comment;
    while (comment.size() < 300)
        comment += "A comment of some length. ";
    comment.resize(300);
    ui::TypeText(Item(IDC_COMMENT), comment);
    ASSERT_EQ(FieldText(IDC_COMMENT), comment);

    ui::MessageBoxAnswerer boxes;
    ui::PressKey(Item(IDC_COMMENT), VK_RETURN);

    EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen()[0].text;
    const fixture::Bytes file = fixture::ReadFile(path);
    const V2Tag v2 = ReadV2(file);
    EXPECT_EQ(v2.Text("TIT2"), corrected);
    EXPECT_EQ(v2.Text("TPE1"), "Old");
    EXPECT_EQ(v2.Text("COMM"), comment);
    EXPECT_EQ(ReadV1(file).title, corrected.substr(0, 30));
    std::string v1Comment = comment.substr(0, 28);
    v1Comment.erase(v1Comment.find_last_not_of(' ') + 1);  // the short tag's padding is not text
    EXPECT_EQ(ReadV1(file).comment, v1Comment);
    EXPECT_EQ(BetweenTags(file), Audio());
}

// Before the first load there is no file to save into, and once the loaded file's row has left the
// list the fields can no longer be told apart from another file's: the fields take no typing that a
// later load would replace, and Save is greyed out and writes nothing.
TEST_F(EditCycle, WithoutALoadedFileTheFieldsAndSaveAreDisabled)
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
            EXPECT_TRUE(::IsWindowEnabled(Item(IDC_TITLE)));
            ui::MessageBoxAnswerer yes(IDYES);
            if (removal.command) {
                Command(removal.command);
            } else {
                ::SetFocus(list_);
                ui::PressKey(list_, VK_DELETE);
            }
            ASSERT_EQ(dlg_.m_fileList.GetItemCount(), 0);
        }
        for (int control : {IDC_TITLE, IDC_ARTIST, IDC_ALBUM, IDC_YEAR, IDC_COMMENT, IDC_GENRE})
            EXPECT_FALSE(::IsWindowEnabled(Item(control))) << control;
        EXPECT_TRUE(::GetMenuState(::GetMenu(dlg_.m_hWnd), ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED);

        ui::MessageBoxAnswerer boxes;
        Command(ID_FILE_SAVE);
        EXPECT_TRUE(boxes.Seen().empty());
        EXPECT_EQ(fixture::ReadFile(path), before);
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
        {
            ui::MessageBoxAnswerer boxes;
            Command(ID_FILE_SAVE);
            ASSERT_EQ(boxes.Seen().size(), 1u);
            EXPECT_EQ(boxes.Seen()[0].text, reason + " Its tag was not saved; select the file again once it can be read.");
            EXPECT_EQ(FieldText(IDC_TITLE), "Typed");
        }

        if (locked != INVALID_HANDLE_VALUE)
            ::CloseHandle(locked);
        else
            fixture::WriteFile(path, before);
        EXPECT_EQ(fixture::ReadFile(path), before);
        ui::MessageBoxAnswerer dropTheEdit(IDNO);
        ClickRow(row);
        ASSERT_EQ(dropTheEdit.Seen().size(), 1u) << "the typed title is asked about before the file is read again";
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
        EXPECT_EQ(ui::WindowText(dlg_.m_hWnd).substr(0, 1), "*");
        Command(ID_ACTION_UNDO);
    }
    EXPECT_EQ(fixture::ReadFile(locked), lockedBefore);
    EXPECT_EQ(fixture::ReadFile(refused), refusedBefore);
    EXPECT_FALSE(std::filesystem::exists(vanished));
}

} // namespace
