// The main window at another display scale than 100 %: sizes given at 96 dpi are drawn at the
// window's scale, and a change of scale resizes them.
#include "res/resource.h"
#include "support/MainDialogFixture.h"
#include "winlib/Dpi.h"
#include <gtest/gtest.h>

namespace {

class DisplayScale : public MainDialogTest {
protected:
    int ToolPictureSize() const
    {
        int width = 0, height = 0;
        ::ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(dlg_.m_toolBar.SendMessage(TB_GETIMAGELIST)), &width, &height);
        EXPECT_EQ(width, height);
        return width;
    }
    CRect ButtonRect(int index) const
    {
        CRect rect;
        dlg_.m_toolBar.GetItemRect(index, rect);
        return rect;
    }
    int FontHeight() const
    {
        LOGFONTW font{};
        const HFONT shown = reinterpret_cast<HFONT>(::SendMessageW(Item(IDC_TITLE), WM_GETFONT, 0, 0));
        EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(Item(IDC_COMMENT), WM_GETFONT, 0, 0)), shown);
        ::GetObjectW(shown, sizeof font, &font);
        return std::abs(font.lfHeight);
    }
    void ExpectPartsAt(UINT dpi)
    {
        EXPECT_EQ(ToolPictureSize(), ::MulDiv(24, dpi, 96));
        for (int button = 0; button < dlg_.m_toolBar.GetButtonCount(); ++button)
            EXPECT_GE(ButtonRect(button).Height(), ToolPictureSize() + 8) << "button " << button;
    }
};

// Run by ctest a second time with Wine's display at 144 dpi (150 %).
TEST_F(DisplayScale, At150PercentEveryPartIsDrawnForTheScale)
{
    if (GetWindowDpi(dlg_.m_hWnd) != 144)
        GTEST_SKIP() << "the display is not at 144 dpi";
    ExpectPartsAt(144);
    EXPECT_EQ(dlg_.m_fileList.GetColumnWidth(0), 290);
    AddFiles(1);
    int width = 0, height = 0;
    ::ImageList_GetIconSize(dlg_.m_fileList.GetImageList(LVSIL_SMALL), &width, &height);
    EXPECT_EQ(width, ::GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(width, 24);
}

// Wine sends no WM_DPICHANGED: the test sends what Windows sends when the window moves to a monitor
// of 150 %, and back.
TEST_F(DisplayScale, AChangeOfScaleTakesTheSuggestedRectangleAndResizesTheParts)
{
    const UINT start = GetWindowDpi(dlg_.m_hWnd);
    const int startFont = FontHeight();
    UINT before = start;
    for (UINT dpi : {start * 3 / 2, start}) {
        // A column the user may have resized keeps its share of the window.
        const int column = ::MulDiv(dlg_.m_fileList.GetColumnWidth(0), dpi, before);
        CRect suggested(40, 30, 40 + ::MulDiv(620, dpi, 96), 30 + ::MulDiv(420, dpi, 96));
        dlg_.SendMessage(WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        CRect window;
        dlg_.GetWindowRect(window);
        EXPECT_EQ(window.left, suggested.left);
        EXPECT_EQ(window.Width(), suggested.Width());
        EXPECT_EQ(window.Height(), suggested.Height());
        ExpectPartsAt(dpi);
        EXPECT_EQ(dlg_.m_fileList.GetColumnWidth(0), column);
        EXPECT_EQ(FontHeight(), ::MulDiv(startFont, dpi, start)) << dpi;
        before = dpi;
    }
}

} // namespace
