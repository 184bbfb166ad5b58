// Selecting, saving and undoing: which actions load a file, and when Save writes, refuses or reports.
#include "res/resource.h"
#include "support/Id3Reader.h"
#include "support/Ui.h"
#include "tags/TagDialogTest.h"
#include <gtest/gtest.h>
#include <filesystem>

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
    EXPECT_EQ(ReadV1(file).comment, comment.substr(0, 30));
    EXPECT_EQ(BetweenTags(file), Audio());
}

TEST_F(EditCycle, SaveBeforeAnyLoadWritesNothing)
{
    const std::string path = AddTaggedFile("song.mp3", FullTag("Untouched"));
    const fixture::Bytes before = fixture::ReadFile(path);
    Type(IDC_TITLE, "Typed");
    ui::MessageBoxAnswerer boxes;
    Command(ID_FILE_SAVE);
    EXPECT_EQ(fixture::ReadFile(path), before);
    EXPECT_TRUE(boxes.Seen().empty());
}

// Once the loaded file's row has left the list the fields can no longer be told apart from another file's.
TEST_F(EditCycle, SaveAfterTheLoadedRowLeftTheListWritesNothing)
{
    const struct {
        const char* how;
        UINT command;  // 0: the Delete key
    } removals[] = {{"Remove File", ID_FILE_REMOVE}, {"New File List", ID_FILE_NEWLIST}, {"Delete key", 0}};
    for (const auto& removal : removals) {
        SCOPED_TRACE(removal.how);
        dlg_.m_fileList.DeleteAllItems();
        const std::string path = AddTaggedFile("song.mp3", FullTag("Untouched"));
        const fixture::Bytes before = fixture::ReadFile(path);
        SelectRow(0);
        {
            ui::MessageBoxAnswerer yes(IDYES);
            if (removal.command) {
                Command(removal.command);
            } else {
                ::SetFocus(list_);
                ui::PressKey(list_, VK_DELETE);
            }
        }
        ASSERT_EQ(dlg_.m_fileList.GetItemCount(), 0);
        Type(IDC_TITLE, "Typed");

        Command(ID_FILE_SAVE);

        EXPECT_EQ(fixture::ReadFile(path), before);
    }
}

// A failed save is reported by a box of the program's own, naming the file, and the file stays as it was.
TEST_F(EditCycle, ASaveThatFailsSaysSo)
{
    const std::string locked = AddTaggedFile("locked.mp3", FullTag("Locked"));
    const std::string vanished = AddTaggedFile("vanished.mp3", FullTag("Vanished"));
    const std::string folder = dir_.File("folder.mp3");
    std::filesystem::create_directory(folder);
    AddRow(folder);
    const fixture::Bytes lockedBefore = fixture::ReadFile(locked);

    for (int row = 0; row < 3; ++row) {
        const std::string path = dlg_.m_fileList.GetItemText(row, 0).Str();
        SCOPED_TRACE(path);
        SelectRow(row);
        Type(IDC_TITLE, "Typed");
        if (path == vanished)
            std::filesystem::remove(vanished);
        HANDLE reader = ::CreateFileA(locked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
        ui::MessageBoxAnswerer boxes;
        Command(ID_FILE_SAVE);
        ::CloseHandle(reader);

        ASSERT_EQ(boxes.Seen().size(), 1u);
        const ui::MessageBoxSeen& box = boxes.Seen()[0];
        EXPECT_EQ(box.caption, "Corvella");
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_NE(box.text.find(path), std::string::npos) << box.text;
        EXPECT_NE(box.text.find("not saved"), std::string::npos) << box.text;
        // The fields keep what was typed.
        EXPECT_EQ(FieldText(IDC_TITLE), "Typed");
        EXPECT_EQ(ui::WindowText(dlg_.m_hWnd).substr(0, 1), "*");
        Command(ID_ACTION_UNDO);
    }
    EXPECT_EQ(fixture::ReadFile(locked), lockedBefore);
    EXPECT_FALSE(std::filesystem::exists(vanished));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

} // namespace
