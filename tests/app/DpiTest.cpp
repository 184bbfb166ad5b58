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
    // Whether any toolbar picture, drawn over white, shows the colour.
    bool ToolPicturesShow(COLORREF colour) const
    {
        const HIMAGELIST pictures = reinterpret_cast<HIMAGELIST>(dlg_.m_toolBar.SendMessage(TB_GETIMAGELIST));
        const int size = ToolPictureSize(), count = ::ImageList_GetImageCount(pictures);
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP canvas = ::CreateCompatibleBitmap(screen, size * count, size);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(dc, canvas);
        RECT all{0, 0, size * count, size};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        for (int image = 0; image < count; ++image)
            ::ImageList_Draw(pictures, image, dc, image * size, 0, ILD_NORMAL);
        bool shows = false;
        for (int x = 0; x < size * count && !shows; ++x)
            for (int y = 0; y < size && !shows; ++y)
                shows = ::GetPixel(dc, x, y) == colour;
        ::SelectObject(dc, old);
        ::DeleteObject(canvas);
        ::DeleteDC(dc);
        return shows;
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

// Run by ctest again with Wine's display at 120 dpi (125 %: the 32-pixel pictures scaled down to 30)
// and at 144 dpi (150 %: the 36-pixel ones as drawn).
TEST_F(DisplayScale, AtAnotherScaleEveryPartIsDrawnForTheScale)
{
    const UINT dpi = GetWindowDpi(dlg_.m_hWnd);
    if (dpi == 96)
        GTEST_SKIP() << "the display is at 96 dpi";
    ExpectPartsAt(dpi);
    EXPECT_EQ(dlg_.m_fileList.GetColumnWidth(0), ::MulDiv(193, dpi, 96));
    EXPECT_EQ(ToolPictureSize(), dpi == 144 ? 36 : 30);
    EXPECT_FALSE(ToolPicturesShow(RGB(255, 0, 255))) << "the transparent colour shows";
    AddFiles(1);
    int width = 0, height = 0;
    ::ImageList_GetIconSize(dlg_.m_fileList.GetImageList(LVSIL_SMALL), &width, &height);
    EXPECT_EQ(width, ::GetSystemMetrics(SM_CXSMICON));
    if (dpi == 144) {
        EXPECT_EQ(width, 24);
    }
}

// Wine sends no WM_DPICHANGED: the test sends what Windows sends when the window moves to a monitor
// of a third more, and back, with a rectangle that fits the screen (a resizable window is no larger).
TEST_F(DisplayScale, AChangeOfScaleTakesTheSuggestedRectangleAndResizesTheParts)
{
    const UINT start = GetWindowDpi(dlg_.m_hWnd);
    const int startFont = FontHeight();
    UINT before = start;
    for (UINT dpi : {start * 4 / 3, start}) {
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
