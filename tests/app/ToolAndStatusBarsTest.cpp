// The toolbar of five labelled pictures and the status bar with its hint, as the user sees and uses them.
#include "app/LabelToolBar.h"
#include "res/resource.h"
#include "support/Id3Reader.h"
#include "support/MainDialogFixture.h"
#include "support/Ui.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

// Text the status bar must show both at rest and while a button is hovered; it is compared whole,
// so any change to the dialog's hint has to be made here too.
const char kHint[] = "Drag and drop MP3 files from Windows Explorer or click Add Files button";

// One expected toolbar button: the command it sends, the exact label text with its padding blanks,
// and a colour test that must match the picture but never the label.
struct ButtonSeen {
    UINT id;
    const char* label;
    // What the picture above the label is mostly drawn in.
    std::function<bool(COLORREF)> typical;
};

// Each test keeps one channel high and the others bounded, so the grey bar falls outside; for
// example RGB(200, 40, 40) is Red, but RGB(200, 120, 40) is not, because its green is 90 or more.
bool Red(COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 90 && GetBValue(c) < 90; }
bool Blue(COLORREF c) { return GetBValue(c) > 110 && GetRValue(c) < 110 && GetGValue(c) < 170; }
bool Yellow(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 140 && GetBValue(c) < 120; }
bool Green(COLORREF c) { return GetGValue(c) > 120 && GetRValue(c) < 170 && GetBValue(c) < 120; }
// The sheet's white shades into blue, unlike the grey of the bar.
bool Paper(COLORREF c) { return GetBValue(c) > 220 && GetBValue(c) > GetRValue(c); }
// Used for the label text under each picture: all three channels must be below 90.
bool Dark(COLORREF c) { return GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90; }

// Both tests over the buttons walk this table. Add Files accepts either of two colours.
const ButtonSeen kButtons[] = {
    {ID_FILE_NEWLIST, "New List", Paper},
    {ID_FILE_ADD, "Add Files", [](COLORREF c) { return Yellow(c) || Green(c); }},
    {ID_FILE_REMOVE, "Remove", Red},
    {ID_TOOLBAR_SAVE, "Save File", Blue},
    {ID_HELP_ABOUT, "   About   ", Blue},
};

// What the screen shows of a window, read back pixel by pixel.
class ScreenShot {
public:
    // Copies the window's screen area into a memory bitmap once, so later Count calls read a fixed
    // image rather than whatever is on screen at that moment.
    explicit ScreenShot(HWND hWnd)
    {
        ::UpdateWindow(hWnd);
        // Wine copies what a window painted to the display a moment later, from its message loop.
        ui::PumpMessages();
        ::Sleep(150);
        // Pumped again after the wait, so a copy posted during the sleep is done before the screen
        // is read.
        ui::PumpMessages();
        ::GetWindowRect(hWnd, &rect_);
        // The screen DC is released right after the copy. Only the memory DC and its bitmap live
        // as long as the object.
        HDC screen = ::GetDC(nullptr);
        memory_ = ::CreateCompatibleDC(screen);
        bitmap_ = ::CreateCompatibleBitmap(screen, rect_.right - rect_.left, rect_.bottom - rect_.top);
        // The old object is kept so the destructor can select it back before deleting the bitmap,
        // because a bitmap still selected into a DC is not deleted.
        old_ = ::SelectObject(memory_, bitmap_);
        ::BitBlt(memory_, 0, 0, rect_.right - rect_.left, rect_.bottom - rect_.top, screen, rect_.left, rect_.top, SRCCOPY);
        ::ReleaseDC(nullptr, screen);
    }
    ~ScreenShot()
    {
        ::SelectObject(memory_, old_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(memory_);
    }
    // Copying is removed because two objects would free the same DC and bitmap.
    ScreenShot(const ScreenShot&) = delete;
    ScreenShot& operator=(const ScreenShot&) = delete;

    // Pixels of a rectangle in the window's client coordinates (a child without a frame) that match.
    int Count(const RECT& area, const std::function<bool(COLORREF)>& matches) const
    {
        int count = 0;
        // Bitmap coordinates start at the window's top-left corner, so for a child without a frame
        // they equal client coordinates.
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += matches(::GetPixel(memory_, x, y)) ? 1 : 0;
        return count;
    }

private:
    RECT rect_{};
    HDC memory_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

class ToolAndStatusBars : public MainDialogTest {
protected:
    // The toolbar inside the dialog under test. The first layout test asserts that it is not null.
    HWND Bar() const { return dlg_.m_toolBar.m_hWnd; }
    // Buttons are found by command rather than by position. A command the bar lacks yields -1.
    int IndexOf(UINT id) const { return static_cast<int>(::SendMessageW(Bar(), TB_COMMANDTOINDEX, id, 0)); }
    CRect ButtonRect(UINT id) const
    {
        CRect rect;
        dlg_.m_toolBar.GetItemRect(IndexOf(id), rect);
        return rect;
    }
    std::string StatusText() const
    {
        // Zero-filled, so a read that fails compares as an empty string.
        wchar_t text[256] = L"";
        ::SendMessageW(dlg_.m_statusBar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
        return FromWide(text).Str();
    }
    // Ends whatever modal window a command opens (a message box, the file dialog, the About box).
    static void CALLBACK CancelModalWindows(HWND, UINT, UINT_PTR, DWORD)
    {
        ::EnumThreadWindows(::GetCurrentThreadId(), CancelIfModal, reinterpret_cast<LPARAM>(AfxGetMainWnd()->m_hWnd));
    }
    // A callback of the system's calling convention, which a lambda lacks in the 32-bit build.
    static BOOL CALLBACK CancelIfModal(HWND hWnd, LPARAM main)
    {
        // Sixteen characters hold the dialog class name. Longer names are cut, and a cut name
        // cannot equal it.
        char cls[16] = "";
        ::GetClassNameA(hWnd, cls, sizeof(cls));
        // The main window is spared, and only visible, enabled windows of the dialog class get
        // IDCANCEL. A dialog that is disabled under its own child box is left for a later tick.
        if (hWnd != reinterpret_cast<HWND>(main) && ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd) &&
            std::string(cls) == "#32770")
            ::PostMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
        // TRUE keeps the enumeration going over every other window of the thread.
        return TRUE;
    }
};

// A string with line breaks gives its last non-empty piece, so "a\n\nb\n\n" gives "b". Blanks
// inside a label are kept.
TEST(ButtonLabel, IsTheLastPieceBetweenLineBreaks)
{
    const struct {
        const char* string;
        const char* label;
    } cases[] = {
        {"Add files to edit\nAdd Files", "Add Files"},
        {"About this software\n   About   ", "   About   "},
        {"No break", "No break"},
        {"Ends in a break\n", "Ends in a break"},
        {"a\n\nb\n\n", "b"},
        {"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(ButtonLabelOf(c.string)), c.label) << c.string;
}

// With a file loaded, so that Save and Remove are not greyed out.
TEST_F(ToolAndStatusBars, FiveLabelledPicturesOfOneSizeAcrossTheTop)
{
    // Stops the test here if the bar was never created, since every later call goes through its
    // handle.
    ASSERT_NE(Bar(), nullptr);
    AddFiles(1);
    SelectRow(0);
    CRect bar, client;
    ::GetWindowRect(Bar(), &bar);
    ::MapWindowPoints(nullptr, dlg_.m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
    dlg_.GetClientRect(client);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.Width(), client.Width());
    // This checks only that a tooltip window is attached. The hovering test checks that it never
    // becomes visible.
    EXPECT_EQ(::SendMessageW(Bar(), TB_GETTOOLTIPS, 0, 0) != 0, true) << "the bar asks for tooltips";

    // Every button is compared with the size of New List, so a single button widened by its own
    // label fails the test.
    const CRect first = ButtonRect(ID_FILE_NEWLIST);
    // Taken once, after the file is selected, so all five buttons are judged in the same image.
    ScreenShot shot(Bar());
    for (const ButtonSeen& button : kButtons) {
        wchar_t label[64] = L"";
        ::SendMessageW(Bar(), TB_GETBUTTONTEXTW, button.id, reinterpret_cast<LPARAM>(label));
        EXPECT_EQ(FromWide(label).Str(), button.label);
        CRect rect = ButtonRect(button.id);
        EXPECT_EQ(rect.Width(), first.Width()) << button.label;
        EXPECT_EQ(rect.Height(), first.Height()) << button.label;
        // The picture is the top 27 rows of the button and the label starts one row lower, leaving
        // a row that neither count looks at.
        CRect picture(rect.left, rect.top, rect.right, rect.top + 27);
        CRect text(rect.left, rect.top + 28, rect.right, rect.bottom);
        // The checks are: more than 20 pixels of the button's colour above, none in the label, and
        // more than 10 dark ones below. A missing picture, or a label drawn in the picture's
        // colour, fails.
        EXPECT_GT(shot.Count(picture, button.typical), 20) << button.label;
        EXPECT_EQ(shot.Count(text, button.typical), 0) << button.label;
        EXPECT_GT(shot.Count(text, Dark), 10) << button.label << ": its label under the picture";
    }
    // The blank-padded About label is the widest.
    SIZE aboutText{};
    // The bar's own font is selected so the measured width is that of the label as drawn. The 11
    // is the length of the padded About text.
    HDC dc = ::GetDC(Bar());
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(Bar(), WM_GETFONT, 0, 0)));
    ::GetTextExtentPoint32A(dc, "   About   ", 11, &aboutText);
    ::SelectObject(dc, old);
    ::ReleaseDC(Bar(), dc);
    // All buttons share one width, so the first button's width must hold the widest label.
    EXPECT_GE(first.Width(), aboutText.cx);
}

TEST_F(ToolAndStatusBars, EachButtonSendsItsCommand)
{
    AddFiles(1);
    SelectRow(0);
    // Records the WM_COMMAND messages sent to the dialog during the clicks.
    ui::SentMessageRecorder sent(dlg_.m_hWnd);
    // A thread timer with no window fires from any message loop on this thread, including the one
    // a modal box runs. So each box a click opens is cancelled within about 50 ms, and the next
    // click can go ahead.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &CancelModalWindows);
    std::vector<UINT> clicked;
    for (const ButtonSeen& button : kButtons) {
        CRect rect = ButtonRect(button.id);
        ui::Click(Bar(), CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        clicked.push_back(button.id);
    }
    ::KillTimer(nullptr, timer);
    // There must be exactly one command per click, in click order, all coming from the bar.
    EXPECT_EQ(sent.CommandsFrom(Bar()), clicked);
}

// The toolbar's Save (32775) runs the same save as the menu's Save File (32781).
TEST_F(ToolAndStatusBars, TheSaveButtonSavesTheFieldsIntoTheFile)
{
    std::string path = AddFiles(1)[0];
    SelectRow(0);
    ui::SetText(Item(IDC_TITLE), "From the toolbar");
    CRect save = ButtonRect(ID_TOOLBAR_SAVE);
    ui::MessageBoxAnswerer boxes;
    ui::Click(Bar(), CPoint(save.left + 5, save.top + 5));
    // No message box may appear during the save.
    EXPECT_TRUE(boxes.Seen().empty());
    // The file itself is read back, so the title must reach the disk and not only the field.
    EXPECT_EQ(id3reader::ReadV2(fixture::ReadFile(path)).Text("TIT2"), "From the toolbar");
}

// Hovering raises the button with the same picture; no tooltip appears and the status text stays.
TEST_F(ToolAndStatusBars, HoveringShowsNoTooltipAndNoPrompt)
{
    CRect add = ButtonRect(ID_FILE_ADD);
    CPoint centre((add.left + add.right) / 2, (add.top + add.bottom) / 2);
    CPoint screen = ui::ClientToScreen(Bar(), centre);
    ::SetCursorPos(screen.x, screen.y);
    // Forty moves 25 ms apart keep the cursor over Add Files for about a second. The y alternates
    // by one pixel, so each move is a real change of position.
    for (int i = 0; i < 40; ++i) {
        ::PostMessageW(Bar(), WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y + (i % 2)));
        ui::PumpMessages();
        ::Sleep(25);
    }
    EXPECT_EQ(::SendMessageW(Bar(), TB_GETHOTITEM, 0, 0), IndexOf(ID_FILE_ADD));
    HWND tips = reinterpret_cast<HWND>(::SendMessageW(Bar(), TB_GETTOOLTIPS, 0, 0));
    // The bar may have no tooltip window at all; both a null handle and a hidden window pass.
    EXPECT_FALSE(tips && ::IsWindowVisible(tips));
    EXPECT_EQ(StatusText(), kHint);

    HIMAGELIST normal = reinterpret_cast<HIMAGELIST>(::SendMessageW(Bar(), TB_GETIMAGELIST, 0, 0));
    HIMAGELIST hot = reinterpret_cast<HIMAGELIST>(::SendMessageW(Bar(), TB_GETHOTIMAGELIST, 0, 0));
    // The normal and hot lists are the dialog's own two image lists, with five pictures each.
    EXPECT_EQ(normal, dlg_.m_toolImages.m_hImageList);
    EXPECT_EQ(hot, dlg_.m_toolHotImages.m_hImageList);
    EXPECT_EQ(::ImageList_GetImageCount(normal), 5);
    EXPECT_EQ(::ImageList_GetImageCount(hot), 5);
}

TEST_F(ToolAndStatusBars, TheStatusBarShowsTheHintInOnePartAcrossTheBottom)
{
    HWND status = dlg_.m_statusBar.m_hWnd;
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(status), IDC_STATUSBAR);
    EXPECT_EQ(StatusText(), kHint);
    int edges[4] = {};
    // Asking for up to four edges but getting a count of 1 shows that there is a single part.
    ASSERT_EQ(::SendMessageW(status, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 1);
    CRect window, client, bar;
    dlg_.GetWindowRect(window);
    dlg_.GetClientRect(client);
    // The single part's right edge equals the width of the whole window, frame included, not the
    // client width.
    EXPECT_EQ(edges[0], window.Width());
    ::GetWindowRect(status, &bar);
    ::MapWindowPoints(nullptr, dlg_.m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.bottom, client.bottom);
    EXPECT_EQ(bar.Width(), client.Width());
    // The high word of the length reply holds the drawing type. Zero is the default sunken border.
    EXPECT_EQ(::SendMessageW(status, SB_GETTEXTLENGTHW, 0, 0) >> 16, 0) << "drawn as a plain sunken part";
}

} // namespace
