// CToolBar: buttons from a toolbar resource, the table of texts given to the control, and its band
// at the top of the parent.
#include "res/resource.h"
#include "winlib/ToolBar.h"
#include <gtest/gtest.h>

namespace {

class ToolBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A visible 400×200 parent gives RepositionBars a client area to lay the bar across.
        HWND parent = ::CreateWindowExW(0, L"STATIC", L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr,
                                        nullptr, nullptr, nullptr);
        ASSERT_TRUE(parent_.SubclassWindow(parent));
        // The test later expects CBRS_TOOLTIPS among the bar styles and CCS_NOPARENTALIGN on the
        // window, so placement is left to RepositionBars.
        ASSERT_TRUE(bar_.CreateEx(&parent_, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS,
                                  AFX_IDW_TOOLBAR));
        ASSERT_TRUE(bar_.LoadToolBar(MAKEINTRESOURCEW(IDR_TOOLBAR)));
    }
    void TearDown() override { parent_.DestroyWindow(); }

    // iString is the index the control gave the button's text in its own string table; equal
    // indexes mean a shared string.
    int StringOf(int index) const
    {
        TBBUTTON button{};
        bar_.GetButton(index, &button);
        return static_cast<int>(button.iString);
    }

    CWnd parent_;
    CToolBar bar_;
};

TEST_F(ToolBar, LoadsButtonsAndSeparatorsFromTheResource)
{
    // A 0 marks a separator; the five real buttons take images 0 to 4 in order, and separators
    // take none.
    const UINT ids[] = {ID_FILE_NEWLIST, 0, ID_FILE_ADD, 0, ID_FILE_REMOVE, 0, ID_TOOLBAR_SAVE, 0, ID_HELP_ABOUT};
    ASSERT_EQ(bar_.GetButtonCount(), 9);
    int picture = 0;
    for (int i = 0; i < 9; ++i) {
        TBBUTTON button{};
        bar_.GetButton(i, &button);
        EXPECT_EQ(static_cast<UINT>(button.idCommand), ids[i]) << i;
        EXPECT_EQ((button.fsStyle & TBSTYLE_SEP) != 0, ids[i] == 0) << i;
        if (ids[i]) {
            EXPECT_EQ(button.iBitmap, picture++) << i;
        }
    }
    EXPECT_EQ(bar_.GetBarStyle() & CBRS_TOOLTIPS, DWORD(CBRS_TOOLTIPS));
    EXPECT_EQ(bar_.GetStyle() & CCS_NOPARENTALIGN, DWORD(CCS_NOPARENTALIGN));
}

// The control never forgets a text it was given: a text seen before is used again, unless the table
// of texts was cleared.
TEST_F(ToolBar, AButtonTextIsAddedToTheControlOnceUntilTheTableIsCleared)
{
    ASSERT_TRUE(bar_.SetButtonText(0, "Same"));
    ASSERT_TRUE(bar_.SetButtonText(2, "Same"));
    EXPECT_EQ(StringOf(0), StringOf(2));
    // The wrapper's table holds one entry per distinct text, so two buttons with the same text add
    // it once.
    EXPECT_EQ(bar_.m_buttonTexts.size(), 1u);

    // Only the wrapper's table is cleared; the control still has the old string, so "Same" is
    // added again under a new index.
    bar_.m_buttonTexts.clear();
    ASSERT_TRUE(bar_.SetButtonText(4, "Same"));
    EXPECT_NE(StringOf(4), StringOf(0));
    wchar_t text[32] = L"";
    ::SendMessageW(bar_, TB_GETBUTTONTEXTW, ID_FILE_REMOVE, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Same");
}

TEST_F(ToolBar, RepositionBarsPutsTheBarAcrossTheTopOfTheClientArea)
{
    parent_.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST);
    RECT bar, client;
    ::GetWindowRect(bar_, &bar);
    ::MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&bar), 2);
    ::GetClientRect(parent_, &client);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.right, client.right);
    RECT button;
    bar_.GetItemRect(0, &button);
    EXPECT_GE(bar.bottom, button.bottom);
    // The bar's height covers the first button with less than 8 pixels below it.
    EXPECT_LT(bar.bottom, button.bottom + 8);
}

} // namespace
