// Nothing typed is dropped unasked: every way of leaving a file with unsaved changes asks once, and
// Yes saves, No drops the edits, Cancel keeps the fields and the selection. Enter saves, Esc puts a
// field back, and the caption and the status bar tell what is unsaved and what was saved.
#include "res/resource.h"
#include "support/Id3Reader.h"
#include "support/Ui.h"
#include "tags/GenreList.h"
#include "tags/TagDialogTest.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace id3reader;

// Answers the question about unsaved changes with one button and every other question with Yes.
class QuestionAnswerer {
public:
    explicit QuestionAnswerer(int answer)
        : answerer_(ui::ModalAnswerer::MessageBox, [this, answer](HWND box) {
              seen_.push_back(ui::ReadMessageBox(box));
              const bool aboutEdits = seen_.back().text.rfind("Save the changes", 0) == 0;
              ::PostMessageW(box, WM_COMMAND, aboutEdits ? answer : IDYES, 0);
          })
    {
    }
    int QuestionsAboutEdits() const
    {
        int count = 0;
        for (const ui::MessageBoxSeen& box : seen_)
            count += box.text.rfind("Save the changes", 0) == 0;
        return count;
    }
    const std::vector<ui::MessageBoxSeen>& Seen() const { return seen_; }

private:
    std::vector<ui::MessageBoxSeen> seen_;
    ui::ModalAnswerer answerer_;
};

class UnsavedEdits : public TagDialogTest {
protected:
    void SetUp() override
    {
        TagDialogTest::SetUp();
        one_ = AddTaggedFile("One.mp3", FullTag("One"));
        AddTaggedFile("Two.mp3", FullTag("Two"));
        ClickRow(0);
        ui::TypeText(Item(IDC_TITLE), "Edited");
    }
    std::string Caption() const { return ui::WindowText(dlg_.m_hWnd); }
    std::string Status() const { return ui::WindowText(dlg_.m_statusBar.m_hWnd); }
    int SelectedRow() const { return dlg_.m_fileList.GetNextItem(-1, LVNI_SELECTED); }
    std::string SavedTitle() const { return ReadV2(fixture::ReadFile(one_)).Text("TIT2"); }

    std::string one_;
};

struct Way {
    const char* name;
    std::function<void(UnsavedEdits&, CMainDlg&)> leave;
    // After Yes or No: the rows left, the row selected, the title shown; a window closed.
    int rows;
    int selected;
    const char* title;
    bool closes;
};

void Leave(const Way& way, UnsavedEdits& test, CMainDlg& dlg)
{
    way.leave(test, dlg);
    ui::PumpMessages();
}

class EachWayOfLeaving : public UnsavedEdits, public ::testing::WithParamInterface<std::tuple<Way, int>> {};

const Way kWays[] = {
    {"click on another row", [](UnsavedEdits&, CMainDlg& d) {
         CRect row;
         d.m_fileList.GetItemRect(1, row, LVIR_BOUNDS);
         ui::Click(d.m_fileList.m_hWnd, CPoint(row.left + 20, (row.top + row.bottom) / 2));
     }, 2, 1, "Two", false},
    {"arrow key", [](UnsavedEdits&, CMainDlg& d) {
         ::SetFocus(d.m_fileList.m_hWnd);
         ui::PressKey(d.m_fileList.m_hWnd, VK_DOWN);
     }, 2, 1, "Two", false},
    {"New File List", [](UnsavedEdits&, CMainDlg& d) { d.SendMessage(WM_COMMAND, ID_FILE_NEWLIST); }, 0, -1, "", false},
    {"Remove File", [](UnsavedEdits&, CMainDlg& d) { d.SendMessage(WM_COMMAND, ID_FILE_REMOVE); }, 1, -1, "", false},
    {"Delete in the list", [](UnsavedEdits&, CMainDlg& d) {
         ::SetFocus(d.m_fileList.m_hWnd);
         ui::PressKey(d.m_fileList.m_hWnd, VK_DELETE);
     }, 1, -1, "", false},
    {"Exit", [](UnsavedEdits&, CMainDlg& d) { d.SendMessage(WM_COMMAND, ID_FILE_EXIT); }, 0, 0, "", true},
    {"close box", [](UnsavedEdits&, CMainDlg& d) { ::PostMessageW(d.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0); }, 0, 0, "", true},
};

TEST_P(EachWayOfLeaving, AsksOnceAndYesSavesNoDropsCancelKeepsEverything)
{
    const Way& way = std::get<0>(GetParam());
    const int answer = std::get<1>(GetParam());
    ASSERT_EQ(Caption(), "*One.mp3 - Corvella");
    QuestionAnswerer questions(answer);
    const HWND window = dlg_.m_hWnd;
    Leave(way, *this, dlg_);

    EXPECT_EQ(questions.QuestionsAboutEdits(), 1);
    const ui::MessageBoxSeen& question = questions.Seen().back();
    EXPECT_EQ(question.text, "Save the changes to One.mp3?");
    EXPECT_EQ(question.owner, window);
    EXPECT_EQ(SavedTitle(), answer == IDYES ? "Edited" : "One");
    if (answer == IDCANCEL) {
        EXPECT_TRUE(::IsWindowVisible(dlg_.m_hWnd));
        EXPECT_EQ(dlg_.m_fileList.GetItemCount(), 2);
        EXPECT_EQ(SelectedRow(), 0);
        EXPECT_EQ(FieldText(IDC_TITLE), "Edited");
        EXPECT_EQ(Caption(), "*One.mp3 - Corvella");
        return;
    }
    if (way.closes) {
        EXPECT_FALSE(dlg_.m_hWnd && ::IsWindowVisible(dlg_.m_hWnd));
        return;
    }
    EXPECT_EQ(dlg_.m_fileList.GetItemCount(), way.rows);
    EXPECT_EQ(SelectedRow(), way.selected);
    EXPECT_EQ(FieldText(IDC_TITLE), way.title);
    EXPECT_EQ(Caption(), way.selected >= 0 ? "Two.mp3 - Corvella" : "Corvella");
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Way, int>>& info)
{
    std::string name = std::get<0>(info.param).name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    const int answer = std::get<1>(info.param);
    return name + (answer == IDYES ? "_Yes" : answer == IDNO ? "_No" : "_Cancel");
}

INSTANTIATE_TEST_SUITE_P(Table, EachWayOfLeaving,
                         ::testing::Combine(::testing::ValuesIn(kWays), ::testing::Values(IDYES, IDNO, IDCANCEL)), CaseName);

// Without unsaved changes nothing is asked; a sort and a row drag keep the file loaded and its edits.
TEST_F(UnsavedEdits, NothingIsAskedWithoutChangesOrWhenTheSameFileStaysLoaded)
{
    ui::MessageBoxAnswerer boxes(IDCANCEL);
    ui::ClickHeaderItem(dlg_.m_fileList.GetHeaderCtrl(), 0);
    ui::ClickHeaderItem(dlg_.m_fileList.GetHeaderCtrl(), 0);  // descending: One.mp3 moves to the end
    EXPECT_EQ(std::string(dlg_.m_fileList.GetItemText(1, 0)), one_);
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(FieldText(IDC_TITLE), "Edited");
    EXPECT_EQ(Caption(), "*One.mp3 - Corvella");

    ::SetFocus(Item(IDC_TITLE));
    ui::PressKey(Item(IDC_TITLE), VK_ESCAPE);
    EXPECT_EQ(Caption(), "One.mp3 - Corvella");
    ClickRow(0);
    EXPECT_EQ(FieldText(IDC_TITLE), "Two");
    EXPECT_TRUE(boxes.Seen().empty());
}

// Yes with a save that fails stays on the file, its edits kept, after the failure's own message.
TEST_F(UnsavedEdits, YesWithASaveThatFailsStaysOnTheFile)
{
    HANDLE reader = ::CreateFileA(one_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    QuestionAnswerer questions(IDYES);
    ClickRow(1);
    ::CloseHandle(reader);
    ASSERT_EQ(questions.Seen().size(), 2u);
    EXPECT_NE(questions.Seen()[1].text.find("not saved"), std::string::npos) << questions.Seen()[1].text;
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(FieldText(IDC_TITLE), "Edited");
    EXPECT_EQ(Caption(), "*One.mp3 - Corvella");
    EXPECT_EQ(SavedTitle(), "One");
}

// Enter in any field saves what was changed, as Save does; Esc puts back that field alone.
TEST_F(UnsavedEdits, EnterInAFieldSavesAndEscPutsBackThatField)
{
    const struct {
        int id;
        const char* typed;
        const char* frame;
    } fields[] = {{IDC_TITLE, "Title by Enter", "TIT2"}, {IDC_ARTIST, "Artist by Enter", "TPE1"},
                  {IDC_ALBUM, "Album by Enter", "TALB"},  {IDC_YEAR, "2024", "TYER"},
                  {IDC_COMMENT, "Comment by Enter", "COMM"}};
    ui::MessageBoxAnswerer boxes;
    for (const auto& field : fields) {
        ui::TypeText(Item(field.id), field.typed);
        ui::PressKey(Item(field.id), VK_RETURN);
        EXPECT_EQ(ReadV2(fixture::ReadFile(one_)).Text(field.frame), field.typed);
        EXPECT_EQ(Caption(), "One.mp3 - Corvella") << field.frame;
        EXPECT_EQ(Status(), "Saved One.mp3.") << field.frame;

        ui::TypeText(Item(field.id), "19");
        ui::TypeText(Item(IDC_ARTIST == field.id ? IDC_ALBUM : IDC_ARTIST), "Another field");
        ::SetFocus(Item(field.id));
        ui::PressKey(Item(field.id), VK_ESCAPE);
        EXPECT_EQ(FieldText(field.id), field.typed);
        EXPECT_EQ(FieldText(IDC_ARTIST == field.id ? IDC_ALBUM : IDC_ARTIST), "Another field");
        Command(ID_ACTION_UNDO);
    }
    PickGenre(3);
    ::SetFocus(Item(IDC_GENRE));
    ui::PressKey(Item(IDC_GENRE), VK_RETURN);
    EXPECT_EQ(ReadV1(fixture::ReadFile(one_)).genre, 3);
    PickGenre(4);
    ui::PressKey(Item(IDC_GENRE), VK_ESCAPE);
    EXPECT_EQ(GenreShown(), "Dance");
    EXPECT_TRUE(::IsWindowVisible(dlg_.m_hWnd));
    EXPECT_TRUE(boxes.Seen().empty());
}

// A year takes digits only; those of another script are saved as the ASCII digits, also over the
// date of an ID3v2.4 tag, whose rest stays.
TEST_F(UnsavedEdits, AYearTakesDigitsOfAnyScriptAsAscii)
{
    fixture::Bytes v24 = V2TagOf({TextFrame("TDRC", "1999-05-01")});
    v24[3] = 4;  // small frames' sizes read the same in both versions
    const std::string path = AddTaggedFile("v24.mp3", v24);
    Command(ID_ACTION_UNDO);
    ClickRow(2);
    ui::MessageBoxAnswerer boxes(IDNO);
    ui::TypeText(Item(IDC_YEAR), "19x4");
    EXPECT_EQ(FieldText(IDC_YEAR), "194");
    ui::TypeText(Item(IDC_YEAR), "\u0662\u0660\u0662\u0664");
    EXPECT_EQ(FieldText(IDC_YEAR), "2024");
    ui::PressKey(Item(IDC_YEAR), VK_RETURN);
    EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen()[0].text;
    EXPECT_EQ(ReadV2(fixture::ReadFile(path)).Text("TDRC"), "2024-05-01");
}

// The keyboard reaches everything: Tab from the list to the first field, a label's Alt shortcut to its
// field, Ctrl+S saves, Ctrl+Z undoes outside a field, and in a field it is the field's own undo.
TEST_F(UnsavedEdits, TheKeyboardReachesTheFieldsAndTheCommands)
{
    ::SetFocus(list_);
    ui::PressKey(list_, VK_TAB);
    EXPECT_EQ(::GetFocus(), Item(IDC_TITLE));
    const struct {
        wchar_t letter;
        int field;
    } labels[] = {{L't', IDC_TITLE}, {L'r', IDC_ARTIST}, {L'b', IDC_ALBUM}, {L'y', IDC_YEAR}, {L'g', IDC_GENRE},
                  {L'm', IDC_COMMENT}};
    for (const auto& label : labels) {
        ::SetFocus(list_);
        ui::PressAltKey(list_, label.letter);
        EXPECT_EQ(::GetFocus(), Item(label.field)) << static_cast<char>(label.letter);
    }

    ui::MessageBoxAnswerer boxes;
    {
        ui::ScopedKeyDown control(VK_CONTROL);
        ui::PressKey(Item(IDC_COMMENT), 'S');
    }
    EXPECT_EQ(SavedTitle(), "Edited");
    EXPECT_EQ(Status(), "Saved One.mp3.");

    ui::TypeText(Item(IDC_ARTIST), "Typed artist");
    ::SetFocus(list_);
    {
        ui::ScopedKeyDown control(VK_CONTROL);
        ui::PressKey(list_, 'Z');
    }
    EXPECT_EQ(FieldText(IDC_ARTIST), "One artist");
    EXPECT_EQ(FieldText(IDC_TITLE), "Edited");
    EXPECT_TRUE(boxes.Seen().empty());
}

// Save, Remove File and Play are greyed out with nothing to act on, on the toolbar and in the menus.
TEST_F(UnsavedEdits, CommandsWithNothingToActOnAreGreyedOut)
{
    const auto greyed = [this](UINT command) {
        return (::GetMenuState(::GetMenu(dlg_.m_hWnd), command, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    const auto buttonEnabled = [this](UINT command) {
        return ::SendMessageW(dlg_.m_toolBar.m_hWnd, TB_ISBUTTONENABLED, command, 0) != 0;
    };
    const auto playGreyed = [this] {
        bool greyedPlay = false;
        ui::ModalAnswerer menu(ui::ModalAnswerer::PopupMenu, [&](HWND window) {
            HMENU shown = reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0));
            greyedPlay = (::GetMenuState(shown, ID_PLAY, MF_BYCOMMAND) & MF_GRAYED) != 0;
            ::EndMenu();
        });
        ui::RightClick(list_, CPoint(20, RowRect(0).bottom + 40));
        return greyedPlay;
    };
    EXPECT_FALSE(greyed(ID_FILE_SAVE) || greyed(ID_FILE_REMOVE));
    EXPECT_TRUE(buttonEnabled(ID_TOOLBAR_SAVE) && buttonEnabled(ID_FILE_REMOVE));
    EXPECT_FALSE(playGreyed());

    QuestionAnswerer questions(IDNO);
    Command(ID_FILE_REMOVE);
    ASSERT_EQ(dlg_.m_fileList.GetItemCount(), 1);
    EXPECT_TRUE(greyed(ID_FILE_SAVE) && greyed(ID_FILE_REMOVE));
    EXPECT_FALSE(buttonEnabled(ID_TOOLBAR_SAVE) || buttonEnabled(ID_FILE_REMOVE));
    EXPECT_TRUE(playGreyed());

    // Nor do the commands act when they arrive anyway (from an accelerator, say).
    const size_t asked = questions.Seen().size();
    ui::TypeText(Item(IDC_TITLE), "Typed with no file");
    for (UINT command : {ID_FILE_SAVE, ID_FILE_REMOVE, ID_PLAY})
        Command(command);
    EXPECT_EQ(questions.Seen().size(), asked);
    EXPECT_EQ(dlg_.m_fileList.GetItemCount(), 1);
    EXPECT_EQ(dlg_.m_hPlayerWnd, nullptr);
}

} // namespace
