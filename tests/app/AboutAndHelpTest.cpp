// The About box with its web link, and Help Contents opening the help file beside the program.
#include "app/AboutDlg.h"
#include "res/resource.h"
#include "support/MainDialogFixture.h"
#include "support/Ui.h"
#include <gtest/gtest.h>
#include <filesystem>

namespace {

const char kOpensUnderWine[] = "C:\\windows\\system32\\hostname.exe";
const char kOpensNothing[] = "Z:\\no\\such\\folder\\file.xyz";

class AboutBox : public MainDialogTest {
protected:
    void SetUp() override
    {
        MainDialogTest::SetUp();
        ASSERT_TRUE(about_.Create(dlg_.m_hWnd));
        ::ShowWindow(about_.m_hWnd, SW_SHOW);
        link_ = about_.GetDlgItem(IDC_WEBLINK);
    }
    void TearDown() override
    {
        about_.DestroyWindow();
        MainDialogTest::TearDown();
    }

    // Pixels of the colour in each row of the control as it paints itself.
    static std::vector<int> PixelsPerRow(HWND control, COLORREF colour)
    {
        CRect rect;
        ::GetClientRect(control, &rect);
        HDC screen = ::GetDC(control);
        HDC memory = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, rect.Width(), rect.Height());
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::FillRect(memory, &rect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
        std::vector<int> rows(rect.Height());
        for (int y = 0; y < rect.Height(); ++y)
            for (int x = 0; x < rect.Width(); ++x)
                rows[y] += ::GetPixel(memory, x, y) == colour;
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(control, screen);
        return rows;
    }
    // Drawn in the colour and underlined: one row of that colour as wide as most of the text.
    static bool DrawnUnderlinedIn(HWND control, COLORREF colour)
    {
        std::vector<int> rows = PixelsPerRow(control, colour);
        int widest = *std::max_element(rows.begin(), rows.end());
        int coloured = std::count_if(rows.begin(), rows.end(), [](int n) { return n > 0; });
        return coloured > 3 && widest > 40;
    }
    void ClickLink(HWND link)
    {
        ui::Click(link, CPoint(3, 3));
    }

    CAboutDlg about_;
    HWND link_ = nullptr;
};

HWND g_aboutOwner = nullptr;
bool g_mainEnabledWhileShown = true;

// Closes the About box from inside its modal loop, noting its owner and whether that took input.
void CALLBACK CloseAboutBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = ::FindWindowA(nullptr, "About Corvella");
    if (!box || !::IsWindowVisible(box))
        return;
    ::KillTimer(nullptr, timer);
    g_aboutOwner = ::GetWindow(box, GW_OWNER);
    g_mainEnabledWhileShown = ::IsWindowEnabled(g_aboutOwner);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(AboutBox, TheAboutCommandShowsTheBoxOwnedByTheMainWindow)
{
    about_.DestroyWindow();
    ::SetTimer(nullptr, 0, 30, CloseAboutBox);
    dlg_.SendMessage(WM_COMMAND, ID_HELP_ABOUT);
    EXPECT_EQ(g_aboutOwner, dlg_.m_hWnd);
    EXPECT_FALSE(g_mainEnabledWhileShown);
    EXPECT_TRUE(::IsWindowEnabled(dlg_.m_hWnd));
}

TEST_F(AboutBox, TheLinkIsBlueAndUnderlinedAndTurnsPurpleOnceOpened)
{
    EXPECT_EQ(ui::WindowText(link_), kMakerWebAddress);
    EXPECT_EQ(about_.m_webLink.m_target, kMakerWebAddress);
    EXPECT_TRUE(DrawnUnderlinedIn(link_, RGB(0, 0, 255)));

    about_.m_webLink.m_target = kOpensNothing;
    ClickLink(link_);
    EXPECT_EQ(about_.m_webLink.m_textColor, RGB(0, 0, 255)) << "a failed open beeps and stays blue";

    about_.m_webLink.m_target = kOpensUnderWine;
    ClickLink(link_);
    EXPECT_EQ(about_.m_webLink.m_textColor, RGB(128, 0, 128));
    EXPECT_TRUE(DrawnUnderlinedIn(link_, RGB(128, 0, 128)));

    CAboutDlg again;
    ASSERT_TRUE(again.Create(dlg_.m_hWnd));
    EXPECT_EQ(again.m_webLink.m_textColor, RGB(0, 0, 255));
    again.DestroyWindow();
}

// Without a target the link opens its own text; a static that is not plain text is drawn as it
// is, but still opens its target; over a link the pointer is a hand, the system's one where the
// Windows Help program is missing (as under Wine).
TEST_F(AboutBox, ALinkWithoutTargetOpensItsTextAndAnyStaticCanBeALink)
{
    HWND notice = ::FindWindowExA(about_.m_hWnd, nullptr, "Static", "Copyright (C) 2026 Dunmarrow");
    ASSERT_TRUE(notice);
    ui::SetText(notice, kOpensUnderWine);
    CStaticLink ownText;
    ASSERT_TRUE(ownText.SubclassWindow(notice));
    ClickLink(notice);
    EXPECT_EQ(ownText.m_target, kOpensUnderWine);
    EXPECT_EQ(ownText.m_textColor, RGB(128, 0, 128));

    HWND version = ::FindWindowExA(about_.m_hWnd, nullptr, "Static", "Corvella Version 1.3");
    ASSERT_TRUE(version);  // SS_NOPREFIX: a low style byte above SS_RIGHT
    CStaticLink plain(kOpensUnderWine);
    ASSERT_TRUE(plain.SubclassWindow(version));
    EXPECT_EQ(PixelsPerRow(version, RGB(0, 0, 255)), std::vector<int>(PixelsPerRow(version, RGB(0, 0, 255)).size()));
    ClickLink(version);
    EXPECT_EQ(plain.m_textColor, RGB(128, 0, 128));

    EXPECT_TRUE(::SendMessageW(version, WM_SETCURSOR, reinterpret_cast<WPARAM>(version), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
    EXPECT_TRUE(CStaticLink::s_bCursorTried);
}

using HelpContents = MainDialogTest;

// Contents opens the help file beside the program file, whatever that is called (here the test
// program), in a window of its own that the program does not own.
TEST_F(HelpContents, OpensTheHelpFileBesideTheProgramInAWindowWithoutOwner)
{
    char program[MAX_PATH];
    ::GetModuleFileNameA(nullptr, program, MAX_PATH);
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(program).parent_path() / "quenlo.chm"));

    dlg_.SendMessage(WM_COMMAND, ID_HELP_CONTENTS);
    ui::PumpMessages();

    HWND help = ::FindWindowA("HH Parent", nullptr);
    ASSERT_TRUE(help);
    EXPECT_EQ(::GetWindow(help, GW_OWNER), nullptr);
    EXPECT_TRUE(::IsWindowVisible(help));
    ::DestroyWindow(help);
}

} // namespace
