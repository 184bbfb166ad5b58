// The resizable main window: at its starting size every control stands where the template puts it;
// grown or maximised, the list grows both ways and the tag fields in width, nothing overlaps, and the
// bars span the width; it cannot be made smaller than it starts. Run again at 144 dpi by ctest.
#include "res/resource.h"
#include "support/MainDialogFixture.h"
#include "winlib/Dpi.h"
#include <gtest/gtest.h>

namespace {

// The six tag fields, in the same order that SetUp stores their starting places in startFields_.
const int kFieldIds[] = {IDC_TITLE, IDC_ARTIST, IDC_ALBUM, IDC_YEAR, IDC_GENRE, IDC_COMMENT};

// Gives a rectangle as "left,top WxH", so a failed comparison prints both rectangles readably.
// Corner gives the position only.
std::string Text(const CRect& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.Width()) + "x" +
           std::to_string(rect.Height());
}
std::string Corner(const CRect& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top);
}

class WindowLayout : public MainDialogTest {
protected:
    // Records the starting geometry once, before any test resizes the window, as the baseline for
    // every later share of growth.
    void SetUp() override
    {
        MainDialogTest::SetUp();
        startWindow_ = WindowRect(dlg_.m_hWnd);
        startClient_ = Client();
        startList_ = Place(list_);
        startGroup_ = Place(ChildOfStyle(L"Button", BS_TYPEMASK, BS_GROUPBOX));
        startListClient_ = ListClientWidth();
        for (int id : kFieldIds)
            startFields_.push_back(Place(Item(id)));
    }
    static CRect WindowRect(HWND hWnd)
    {
        CRect rect;
        ::GetWindowRect(hWnd, rect);
        return rect;
    }
    CRect Client() const
    {
        CRect client;
        dlg_.GetClientRect(client);
        return client;
    }
    // A child's rectangle in the dialog's client area.
    CRect Place(HWND child) const
    {
        CRect rect = WindowRect(child);
        ::MapWindowPoints(nullptr, dlg_.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    int ListClientWidth() const
    {
        CRect client;
        ::GetClientRect(list_, &client);
        return client.Width();
    }
    // The template's rectangle in dialog units, in pixels of the window: its place and its size each
    // converted, as the dialog manager converts them.
    CRect FromTemplate(int left, int top, int width, int height) const
    {
        // The width and height travel in the right and bottom members, so each is converted as a
        // size. Right is then built as the converted left plus the converted width. For
        // 5,37,131,154 the right edge is mapped 5 plus mapped 131, not mapped 136, which can round
        // differently.
        CRect units(left, top, width, height);
        ::MapDialogRect(dlg_.m_hWnd, units);
        return CRect(units.left, units.top, units.left + units.right, units.top + units.bottom);
    }
    // The first child of the class whose style has these bits under the mask.
    HWND ChildOfStyle(const wchar_t* cls, LONG mask, LONG style) const
    {
        // Walks the dialog's children in z-order and returns the first match. It returns null when
        // no child matches.
        for (HWND child = ::GetWindow(dlg_.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[32] = L"";
            ::GetClassNameW(child, name, 32);
            // Class names are compared without regard to case.
            if (!lstrcmpiW(name, cls) && (::GetWindowLongW(child, GWL_STYLE) & mask) == style)
                return child;
        }
        return nullptr;
    }
    std::vector<HWND> Labels() const
    {
        std::vector<HWND> labels;
        for (HWND child = ::GetWindow(dlg_.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[32] = L"";
            ::GetClassNameW(child, name, 32);
            // SS_LEFT is zero, so the type has to be masked out. The mask keeps out the etched
            // line and any other static type, so only left-aligned text labels are collected.
            if (!lstrcmpiW(name, L"Static") && (::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_LEFT)
                labels.push_back(child);
        }
        return labels;
    }
    static bool Overlap(const CRect& a, const CRect& b)
    {
        CRect both;
        // Rectangles that only touch along an edge do not intersect, because right and bottom are
        // exclusive.
        return ::IntersectRect(both, a, b) != 0;
    }
    static bool Contains(const CRect& outer, const CRect& inner)
    {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    }
    void ExpectBarsSpanTheWidth()
    {
        const CRect client = Client();
        const CRect toolbar = Place(dlg_.m_toolBar.m_hWnd), status = Place(dlg_.m_statusBar.m_hWnd);
        EXPECT_EQ(toolbar.top, 0);
        EXPECT_EQ(toolbar.Width(), client.Width());
        EXPECT_EQ(status.bottom, client.bottom);
        EXPECT_EQ(status.Width(), client.Width());
        int edges[2] = {};
        // Asking for up to two parts must report a single part. That part's right edge equals the
        // full window width.
        ASSERT_EQ(::SendMessageW(dlg_.m_statusBar.m_hWnd, SB_GETPARTS, 2, reinterpret_cast<LPARAM>(edges)), 1);
        EXPECT_EQ(edges[0], WindowRect(dlg_.m_hWnd).Width());
        // The etched separator line must reach at least the right edge of the client area.
        EXPECT_GE(Place(ChildOfStyle(L"Static", SS_TYPEMASK, SS_ETCHEDHORZ)).right, client.right) << "the line";
    }

    // Starting geometry captured in SetUp, all in the dialog's client coordinates.
    CRect startWindow_, startClient_, startList_, startGroup_;
    int startListClient_ = 0;
    std::vector<CRect> startFields_;
};

TEST_F(WindowLayout, AtItsStartingSizeEveryControlStandsWhereTheTemplatePutsIt)
{
    // The list's rectangle in dialog units from the template, converted as the dialog manager
    // converts it.
    EXPECT_EQ(Text(Place(list_)), Text(FromTemplate(5, 37, 131, 154)));
    EXPECT_EQ(Text(Place(ChildOfStyle(L"Button", BS_TYPEMASK, BS_GROUPBOX))), Text(FromTemplate(146, 33, 176, 158)));
    // The etched line sizes itself (as wide as the window anyway, two pixels high).
    EXPECT_EQ(Corner(Place(ChildOfStyle(L"Static", SS_TYPEMASK, SS_ETCHEDHORZ))), Corner(FromTemplate(0, 31, 328, 1)));
    const struct {
        int id, top, height;
    } fields[] = {{IDC_TITLE, 43, 12}, {IDC_ARTIST, 63, 12}, {IDC_ALBUM, 83, 12},
                  {IDC_YEAR, 103, 12}, {IDC_COMMENT, 144, 40}};
    for (const auto& field : fields)
        EXPECT_EQ(Text(Place(Item(field.id))), Text(FromTemplate(197, field.top, 118, field.height))) << field.id;
    // The genre combo's template height of 107 includes its drop-down, so only its left edge, top
    // and width are compared.
    const CRect genre = Place(Item(IDC_GENRE)), genreTemplate = FromTemplate(197, 123, 118, 107);
    EXPECT_EQ(genre.left, genreTemplate.left);
    EXPECT_EQ(genre.top, genreTemplate.top);
    EXPECT_EQ(genre.Width(), genreTemplate.Width());
    // The 193-pixel column width given at 96 dpi, scaled to the window's dpi.
    EXPECT_EQ(dlg_.m_fileList.GetColumnWidth(0), ScaleToDpi(193, GetWindowDpi(dlg_.m_hWnd)));
    ExpectBarsSpanTheWidth();
}

TEST_F(WindowLayout, GrownOrMaximisedTheListGrowsBothWaysTheFieldsInWidthAndNothingOverlaps)
{
    // Two ways to grow the window: an explicit 1280 x 900 resize, and maximising.
    const std::pair<const char*, std::function<void()>> sizes[] = {
        {"1280 x 900", [&] { ::SetWindowPos(dlg_.m_hWnd, nullptr, 0, 0, 1280, 900, SWP_NOZORDER | SWP_NOMOVE); }},
        {"maximised", [&] { dlg_.ShowWindow(SW_MAXIMIZE); }},
    };
    for (const auto& [name, resize] : sizes) {
        resize();
        ui::PumpMessages();
        const CRect client = Client();
        // dx and dy are the client area's gain over its starting size.
        const int dx = client.Width() - startClient_.Width(), dy = client.Height() - startClient_.Height();
        // The window must have grown by more than 100 pixels each way, so that the shares checked
        // below differ clearly.
        ASSERT_GT(dx, 100) << name;
        ASSERT_GT(dy, 100) << name;
        const CRect list = Place(list_);
        EXPECT_EQ(Corner(list), Corner(startList_)) << name;
        // The list takes two thirds of the extra width. For dx = 300 it widens by 200. Each
        // field's left edge moves by 200 and its right edge by 300, so the field widens by 100.
        EXPECT_EQ(list.Width(), startList_.Width() + dx * 2 / 3) << name;
        EXPECT_EQ(list.Height(), startList_.Height() + dy) << name;
        // The first column widens by exactly the list's gain in client width, on top of its scaled
        // starting width.
        EXPECT_EQ(dlg_.m_fileList.GetColumnWidth(0), ScaleToDpi(193, GetWindowDpi(dlg_.m_hWnd)) + ListClientWidth() - startListClient_)
            << name;

        const CRect group = Place(ChildOfStyle(L"Button", BS_TYPEMASK, BS_GROUPBOX));
        EXPECT_FALSE(Overlap(list, group)) << name;
        EXPECT_EQ(group.bottom, startGroup_.bottom + dy) << name;
        std::vector<CRect> shown;
        for (size_t i = 0; i < std::size(kFieldIds); ++i) {
            const CRect field = Place(Item(kFieldIds[i]));
            EXPECT_EQ(field.top, startFields_[i].top) << name << " field " << kFieldIds[i];
            EXPECT_EQ(field.Height(), startFields_[i].Height()) << name << " field " << kFieldIds[i];
            EXPECT_EQ(field.left, startFields_[i].left + dx * 2 / 3) << name << " field " << kFieldIds[i];
            EXPECT_EQ(field.right, startFields_[i].right + dx) << name << " field " << kFieldIds[i];
            shown.push_back(field);
        }
        for (HWND label : Labels())
            shown.push_back(Place(label));
        // Every field and label must lie inside the group box, and no two of them may overlap.
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(Contains(group, shown[i])) << name << " control " << i;
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(Overlap(shown[i], shown[j])) << name << " controls " << i << " and " << j;
        }
        EXPECT_LE(group.bottom, Place(dlg_.m_statusBar.m_hWnd).top) << name;
        ExpectBarsSpanTheWidth();
    }
    // Restoring returns the window to the 1280-pixel width set by the first resize.
    dlg_.ShowWindow(SW_RESTORE);
    EXPECT_EQ(WindowRect(dlg_.m_hWnd).Width(), 1280);
}

// What the window shows after it grew a little at a time, as a drag of its corner makes it grow, is
// what it shows when painted anew: no trace of the controls' earlier places. At some scales the
// toolbar's lower border covers a row of the separator line; which of the two is painted last there
// is not the layout's business.
TEST_F(WindowLayout, GrownStepByStepItShowsNoTraceOfEarlierSizes)
{
    // Copies the client area as it is on screen into a top-down 32-bit buffer. The negative height
    // makes row 0 the top row.
    const auto shown = [this] {
        const CRect client = Client();
        HDC window = ::GetDC(dlg_.m_hWnd);
        HDC copy = ::CreateCompatibleDC(window);
        HBITMAP bitmap = ::CreateCompatibleBitmap(window, client.Width(), client.Height());
        HGDIOBJ old = ::SelectObject(copy, bitmap);
        ::BitBlt(copy, 0, 0, client.Width(), client.Height(), window, 0, 0, SRCCOPY);
        ::SelectObject(copy, old);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = client.Width();
        info.bmiHeader.biHeight = -client.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        std::vector<DWORD> pixels(static_cast<size_t>(client.Width()) * client.Height());
        ::GetDIBits(copy, bitmap, 0, client.Height(), pixels.data(), &info, DIB_RGB_COLORS);
        ::DeleteObject(bitmap);
        ::DeleteDC(copy);
        ::ReleaseDC(dlg_.m_hWnd, window);
        return pixels;
    };
    // Eight steps of 40 by 20 pixels, each painted before the next, leave any stale drawing on
    // screen.
    for (int step = 1; step <= 8; ++step) {
        ::SetWindowPos(dlg_.m_hWnd, nullptr, 0, 0, startWindow_.Width() + 40 * step, startWindow_.Height() + 20 * step,
                       SWP_NOZORDER | SWP_NOMOVE);
        ::UpdateWindow(dlg_.m_hWnd);
        ui::PumpMessages();
    }
    const std::vector<DWORD> grown = shown();
    ::RedrawWindow(dlg_.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ui::PumpMessages();
    const std::vector<DWORD> anew = shown();
    CRect shared;
    ::IntersectRect(shared, Place(dlg_.m_toolBar.m_hWnd), Place(ChildOfStyle(L"Static", SS_TYPEMASK, SS_ETCHEDHORZ)));
    const int width = Client().Width();
    size_t differing = 0;
    for (size_t i = 0; i < grown.size(); ++i)
        differing += grown[i] != anew[i] && !shared.PtInRect(CPoint(static_cast<int>(i) % width, static_cast<int>(i) / width));
    EXPECT_EQ(differing, 0u);
}

// Grows the window first, then asks for 300 x 200, below the start. The size must snap back to the
// starting size, and the list must return to its starting place.
TEST_F(WindowLayout, CannotBeMadeSmallerThanItStarts)
{
    ::SetWindowPos(dlg_.m_hWnd, nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOMOVE);
    ::SetWindowPos(dlg_.m_hWnd, nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE);
    ui::PumpMessages();
    EXPECT_EQ(WindowRect(dlg_.m_hWnd).Width(), startWindow_.Width());
    EXPECT_EQ(WindowRect(dlg_.m_hWnd).Height(), startWindow_.Height());
    EXPECT_EQ(Text(Place(list_)), Text(startList_));
    MINMAXINFO limits{};
    // WM_GETMINMAXINFO is sent directly, to read the minimum tracking size the dialog reports.
    dlg_.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, startWindow_.Width());
    EXPECT_EQ(limits.ptMinTrackSize.y, startWindow_.Height());
}

// Windows sends the change of scale with the window's rectangle at the new one (Wine sends none). The
// frame and caption keep their size under Wine, so the window then has a little room beyond the template.
TEST_F(WindowLayout, AfterAChangeOfScaleTheControlsStandWhereTheTemplatePutsThemAtTheNewScale)
{
    // The new scale is a third larger: 96 becomes 128, and 144 becomes 192.
    const UINT start = GetWindowDpi(dlg_.m_hWnd), dpi = start * 4 / 3;
    const auto scaled = [&](const CRect& rect) {
        return CRect(::MulDiv(rect.left, dpi, start), ::MulDiv(rect.top, dpi, start), ::MulDiv(rect.right, dpi, start),
                     ::MulDiv(rect.bottom, dpi, start));
    };
    // The suggested rectangle keeps the window's position and scales its size.
    CRect suggested = startWindow_;
    suggested.right = suggested.left + ::MulDiv(startWindow_.Width(), dpi, start);
    suggested.bottom = suggested.top + ::MulDiv(startWindow_.Height(), dpi, start);
    dlg_.SendMessage(WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    ui::PumpMessages();
    const CRect templateClient = scaled(startClient_);
    // dx and dy are the extra room beyond the template at the new scale. Under Wine this comes
    // from the frame and caption keeping their size.
    const int dx = Client().Width() - templateClient.Width(), dy = Client().Height() - templateClient.Height();
    const CRect list = Place(list_), expected = scaled(startList_);
    EXPECT_EQ(Corner(list), Corner(expected));
    // A two-pixel tolerance allows for rounding, since the values are scaled first and then shared
    // out.
    EXPECT_NEAR(list.Width(), expected.Width() + dx * 2 / 3, 2);
    EXPECT_NEAR(list.Height(), expected.Height() + dy, 2);
    const CRect title = Place(Item(IDC_TITLE)), titleExpected = scaled(startFields_[0]);
    EXPECT_NEAR(title.left, titleExpected.left + dx * 2 / 3, 2);
    EXPECT_EQ(title.top, titleExpected.top);

    ::SetWindowPos(dlg_.m_hWnd, nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE);
    ui::PumpMessages();
    EXPECT_EQ(Client().Width(), templateClient.Width()) << "no smaller than the template at the new scale";
    EXPECT_EQ(Client().Height(), templateClient.Height());
}

} // namespace
