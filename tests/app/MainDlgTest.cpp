// The main dialog as the user first sees it, and the ways it ends.
#include "res/resource.h"
#include "support/MainDialogFixture.h"
#include "support/Ui.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

using MainDialog = MainDialogTest;

// The combo's window text is the genre it currently shows.
std::string GenreShown(HWND combo)
{
    return ui::WindowText(combo);
}

TEST_F(MainDialog, StartsWithOneColumnEmptyFieldsBluesAndTheFocusOnTheList)
{
    HWND header = dlg_.m_fileList.GetHeaderCtrl();
    ASSERT_EQ(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 1);
    wchar_t heading[64] = L"";
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = heading;
    item.cchTextMax = 64;
    ::SendMessageW(header, HDM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(heading, L"Files to edit");
    // The header column's starting width, in pixels.
    EXPECT_EQ(dlg_.m_fileList.GetColumnWidth(0), 193);
    EXPECT_EQ(dlg_.m_fileList.GetItemCount(), 0);
    DWORD styles = dlg_.m_fileList.GetExtendedStyle();
    EXPECT_EQ(styles & (LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES),
              DWORD(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES));

    // The selected row stays highlighted while a field has the focus.
    EXPECT_TRUE(dlg_.m_fileList.GetStyle() & LVS_SHOWSELALWAYS);

    // The texts are as long as the ID3v2 tag holds them; the year is four digits.
    const struct {
        int id;
        LRESULT limit;
    } fields[] = {{IDC_TITLE, 0x7FFFFFFE}, {IDC_ARTIST, 0x7FFFFFFE}, {IDC_ALBUM, 0x7FFFFFFE}, {IDC_YEAR, 4},
                  {IDC_COMMENT, 0x7FFFFFFE}};
    for (const auto& field : fields) {
        EXPECT_EQ(FieldText(field.id), "") << field.id;
        EXPECT_EQ(::SendMessageW(Item(field.id), EM_GETLIMITTEXT, 0, 0), field.limit) << field.id;
    }
    EXPECT_EQ(GenreShown(Item(IDC_GENRE)), "Blues");
    EXPECT_EQ(::GetFocus(), list_);
    EXPECT_EQ(ui::WindowText(dlg_.m_hWnd), "Corvella");
}

TEST_F(MainDialog, MenuBarHoldsTheFileActionAndHelpCommands)
{
    const struct {
        int menu;
        const char* title;
        std::vector<std::pair<std::string, UINT>> items;  // a separator is {"", 0}
    } menus[] = {
        {0, "&File", {{"&New File List\tCtrl+N", ID_FILE_NEWLIST}, {"", 0}, {"&Add File\tCtrl+O", ID_FILE_ADD},
                      {"&Save File\tCtrl+S", ID_FILE_SAVE}, {"&Remove File\tDel", ID_FILE_REMOVE}, {"", 0},
                      {"Exit", ID_FILE_EXIT}}},
        {1, "&Action", {{"&Undo\tCtrl+Z", ID_ACTION_UNDO}}},
        {2, "&Help", {{"&Contents\tF1", ID_HELP_CONTENTS}, {"&About...", ID_HELP_ABOUT}}},
    };
    HMENU bar = ::GetMenu(dlg_.m_hWnd);
    ASSERT_EQ(::GetMenuItemCount(bar), 3);
    for (const auto& m : menus) {
        char text[64] = "";
        ::GetMenuStringA(bar, m.menu, text, sizeof(text), MF_BYPOSITION);
        EXPECT_STREQ(text, m.title);
        HMENU popup = ::GetSubMenu(bar, m.menu);
        ASSERT_EQ(::GetMenuItemCount(popup), static_cast<int>(m.items.size())) << m.title;
        for (size_t i = 0; i < m.items.size(); ++i) {
            ::GetMenuStringA(popup, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
            EXPECT_EQ(text, m.items[i].first) << m.title << " item " << i;
            EXPECT_EQ(::GetMenuItemID(popup, static_cast<int>(i)), m.items[i].second ? m.items[i].second : 0u)
                << m.title << " item " << i;
        }
    }
}

TEST_F(MainDialog, ShowsTheApplicationIconInBothSizesAndWhenDragged)
{
    EXPECT_EQ(reinterpret_cast<HICON>(dlg_.SendMessage(WM_GETICON, ICON_BIG)), dlg_.m_hIcon);
    EXPECT_NE(dlg_.m_hIcon, nullptr);
    EXPECT_NE(dlg_.SendMessage(WM_GETICON, ICON_SMALL), 0);
    EXPECT_EQ(reinterpret_cast<HICON>(dlg_.SendMessage(WM_QUERYDRAGICON)), dlg_.m_hIcon);
}

// Runs a dialog modally and carries out the steps inside its loop, one per tick, each only while
// no message box blocks the dialog.
class ModalRun {
public:
    using Step = std::function<void(CMainDlg&)>;
    // The timer callback gets no object of its own, so the run is reached through the static
    // s_run. This allows only one run at a time. The timer is thread-wide and ticks every 40 ms
    // inside the modal loop.
    ModalRun(CMainDlg& dlg, std::vector<Step> steps) : dlg_(dlg), steps_(std::move(steps))
    {
        s_run = this;
        timer_ = ::SetTimer(nullptr, 0, 40, &ModalRun::OnTick);
    }
    // Kills the timer and clears s_run, so a stray tick after the run finds nothing to act on.
    ~ModalRun()
    {
        ::KillTimer(nullptr, timer_);
        s_run = nullptr;
    }
    INT_PTR Run()
    {
        // The dialog is the application's main window only while it runs modally.
        AfxGetApp()->m_pMainWnd = &dlg_;
        INT_PTR result = dlg_.DoModal();
        AfxGetApp()->m_pMainWnd = nullptr;
        return result;
    }
    size_t StepsDone() const { return next_; }

private:
    static void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD)
    {
        ModalRun* run = s_run;
        // A tick is skipped while the dialog is disabled by a message box, has no window yet, or
        // has no steps left.
        if (!run || !run->dlg_.m_hWnd || !::IsWindowEnabled(run->dlg_.m_hWnd) || run->next_ >= run->steps_.size())
            return;
        // The counter is advanced before the step runs, so a step that ends the dialog is still
        // counted as done.
        run->steps_[run->next_++](run->dlg_);
    }
    static ModalRun* s_run;
    CMainDlg& dlg_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    UINT_PTR timer_;
};
ModalRun* ModalRun::s_run = nullptr;

// The key-down carries a repeat count of 1. The key-up also sets bit 30 (the key was down) and bit
// 31 (it is being released).
void PostKey(HWND hWnd, UINT vk)
{
    ::PostMessageW(hWnd, WM_KEYDOWN, vk, 1);
    ::PostMessageW(hWnd, WM_KEYUP, vk, 1 | (3u << 30));
}

// Enter and Esc in a field never end the program; Exit, the close box and Alt+F4 do, without a
// question while nothing is unsaved.
TEST(MainDialogEnd, EnterAndEscKeepItRunningExitTheCloseBoxAndAltF4EndItWithoutAQuestion)
{
    const struct {
        const char* action;
        ModalRun::Step step;
        INT_PTR result;
    } cases[] = {
        {"close box", [](CMainDlg& d) { ::PostMessageW(d.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
        {"Alt+F4", [](CMainDlg& d) { ::PostMessageW(d.m_hWnd, WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29)); }, IDCANCEL},
        {"Exit", [](CMainDlg& d) { ::PostMessageW(d.m_hWnd, WM_COMMAND, ID_FILE_EXIT, 0); }, -1},
    };
    for (const auto& c : cases) {
        CMainDlg dlg;
        ui::MessageBoxAnswerer boxes;
        // Six steps in all. Only when Enter and Esc in the title field and Esc in the genre box
        // leave the dialog open does the sixth step, the ending action, get its turn, which is why
        // StepsDone must be 6.
        ModalRun run(dlg, {[](CMainDlg& d) { ui::SetText(d.GetDlgItem(IDC_TITLE), "Typed, no file loaded"); },
                           [](CMainDlg& d) { ::SetFocus(d.GetDlgItem(IDC_TITLE)); },
                           [](CMainDlg& d) { PostKey(d.GetDlgItem(IDC_TITLE), VK_RETURN); },
                           [](CMainDlg& d) { PostKey(d.GetDlgItem(IDC_TITLE), VK_ESCAPE); },
                           [](CMainDlg& d) { PostKey(d.GetDlgItem(IDC_GENRE), VK_ESCAPE); }, c.step});
        EXPECT_EQ(run.Run(), c.result) << c.action;
        EXPECT_EQ(run.StepsDone(), 6u) << c.action << ": Enter and Esc kept it running";
        // Once the dialog has ended, it no longer holds a window handle.
        EXPECT_EQ(dlg.m_hWnd, nullptr) << c.action;
        EXPECT_TRUE(boxes.Seen().empty()) << c.action;
    }
}

TEST_F(MainDialog, TheSystemMenuHasOnlyTheStandardItems)
{
    HMENU system = ::GetSystemMenu(dlg_.m_hWnd, FALSE);
    ASSERT_GT(::GetMenuItemCount(system), 0);
    for (int i = 0; i < ::GetMenuItemCount(system); ++i) {
        UINT id = ::GetMenuItemID(system, i);
        // Separators give ID 0. Every other item must be a standard system command, from SC_SIZE
        // to SC_CONTEXTHELP.
        EXPECT_TRUE(id == 0 || (id >= SC_SIZE && id <= SC_CONTEXTHELP)) << "item " << i << " id " << id;
    }
}

} // namespace
