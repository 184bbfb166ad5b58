// The path column: each row's path drawn cut in the middle with the file name in sight, in the
// row's colours whatever its state; the whole path in a tip; the column following the list's width
// until the user drags its divider.
#include "TestList.h"
#include "support/Ui.h"
#include "winlib/Dpi.h"
#include <map>

namespace {

// Joined with kName into path_, which the tests expect to be cut at the column width SetUp gives.
const char kFolder[] = "C:\\Users\\Somebody\\Music\\The Artist With A Long Name\\An Album Of Very Many Old Song (Deluxe Edition, 2024)\\";
const char kName[] = "07 Harbour.mp3";

// The pixels of a part of a window as they are on the screen.
class Pixels {
public:
    // Reads each pixel through the window's DC, row by row, so the rectangle is in client
    // coordinates and the copy is what the screen showed at construction.
    Pixels(HWND hWnd, const CRect& rect) : rect_(rect)
    {
        HDC dc = ::GetDC(hWnd);
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                pixels_.push_back(::GetPixel(dc, x, y));
        ::ReleaseDC(hWnd, dc);
    }
    // Takes client coordinates; (x, y) must lie inside the captured rectangle, since no bounds are
    // checked.
    COLORREF At(int x, int y) const { return pixels_[(y - rect_.top) * rect_.Width() + x - rect_.left]; }
    COLORREF MostCommon() const
    {
        std::map<COLORREF, int> counts;
        for (COLORREF pixel : pixels_)
            ++counts[pixel];
        // On a tie std::max_element keeps the first maximum, which is the lowest COLORREF in the
        // map's order.
        return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    }
    // Where the text, drawn alone in the font and colours and centred in a band as high as this one, stands
    // in it: its left edge, or -1.
    int FindText(const wchar_t* text, HFONT font, COLORREF ink, COLORREF background) const
    {
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        // The band is as high as the captured rectangle, so the DT_VCENTER text matches only if
        // the list centred its label the same way; 400 pixels is the room given to the strings
        // searched.
        const int width = 400, height = rect_.Height();
        HBITMAP canvas = ::CreateCompatibleBitmap(screen, width, height);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ oldBitmap = ::SelectObject(dc, canvas);
        HGDIOBJ oldFont = ::SelectObject(dc, font);
        RECT all{0, 0, width, height};
        HBRUSH brush = ::CreateSolidBrush(background);
        ::FillRect(dc, &all, brush);
        ::DeleteObject(brush);
        ::SetTextColor(dc, ink);
        ::SetBkMode(dc, TRANSPARENT);
        ::DrawTextW(dc, text, -1, &all, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
        // Every pixel of the text's width over the whole band height is kept, so background above
        // and below the glyphs must match too.
        std::vector<COLORREF> probe;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < extent.cx; ++x)
                probe.push_back(::GetPixel(dc, x, y));
        ::SelectObject(dc, oldFont);
        ::SelectObject(dc, oldBitmap);
        ::DeleteObject(canvas);
        ::DeleteDC(dc);
        // Slides the probe along the captured rows one pixel at a time and returns the first left
        // edge where all pixels agree; for example, a 150-wide rectangle and a 40-wide text try
        // lefts rect.left through rect.left + 110.
        for (int left = rect_.left; left + extent.cx <= rect_.right; ++left) {
            bool same = true;
            for (int y = 0; y < height && same; ++y)
                for (int x = 0; x < extent.cx && same; ++x)
                    same = At(left + x, rect_.top + y) == probe[y * extent.cx + x];
            if (same)
                return left;
        }
        return -1;
    }

private:
    CRect rect_;
    std::vector<COLORREF> pixels_;
};

class PathColumn : public TestListTest {
protected:
    void SetUp() override
    {
        // Three rows: SetUp gives row 0 the long path, while rows 1 and 2 keep FillRows' short
        // labels, which fit.
        CreateList(LVS_SHOWSELALWAYS, 3);
        list_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        // Scaled to the list's dpi and narrower than the path, so each test sees row 0 cut.
        list_.SetColumnWidth(0, ScaleForWindow(list_, 193));
        list_.SetItemText(0, 0, path_.c_str());
    }
    void Paint()
    {
        ::RedrawWindow(list_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        ui::PumpMessages();
    }
    CRect Label(int row) const
    {
        CRect rect;
        list_.GetItemRect(row, rect, LVIR_LABEL);
        return rect;
    }
    // Rests the pointer on the row until a tip would show.
    void RestOn(int row)
    {
        const CRect label = Label(row);
        const CPoint point((label.left + label.right) / 2, (label.top + label.bottom) / 2);
        const CPoint screen = ui::ClientToScreen(list_, point);
        ::SetCursorPos(screen.x, screen.y);
        ::PostMessageW(list_, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        // Forty rounds of 25 ms, about a second of pumping.
        for (int i = 0; i < 40; ++i) {
            ui::PumpMessages();
            ::Sleep(25);
        }
    }
    void SetListWidth(int width)
    {
        ::SetWindowPos(list_, nullptr, 0, 0, width, kHeight, SWP_NOMOVE | SWP_NOZORDER);
        ui::PumpMessages();
    }
    int ClientWidth() const
    {
        CRect client;
        list_.GetClientRect(client);
        return client.Width();
    }

    const std::string path_ = std::string(kFolder) + kName;
};

TEST_F(PathColumn, ACutRowShowsTheFileNameAfterAnEllipsisInTheColoursOfItsStateAndKeepsItsWholePath)
{
    // Pins the path's length at 120 characters, so changes to kFolder or kName show up here.
    ASSERT_EQ(path_.size(), 120u);
    HFONT font = reinterpret_cast<HFONT>(list_.SendMessage(WM_GETFONT));
    const COLORREF window = ::GetSysColor(COLOR_WINDOW), text = ::GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT), highlightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE), faceText = ::GetSysColor(COLOR_BTNTEXT);
    // Each case's set builds on the state the previous one left: "selected without the focus"
    // relies on the row selected just before, and "drop target" clears that selection before
    // highlighting, so the order matters.
    const struct {
        const char* state;
        std::function<void()> set;
        COLORREF ink, background;
    } cases[] = {
        {"plain", [] {}, text, window},
        {"selected", [&] { ::SetFocus(list_); list_.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }, highlightText, highlight},
        {"selected without the focus", [&] { ::SetFocus(parent_); }, faceText, face},
        {"drop target", [&] { ::SetFocus(list_); list_.SetItemState(0, 0, LVIS_SELECTED); list_.HighlightDropTarget(0); }, highlightText, highlight},
    };
    for (const auto& c : cases) {
        c.set();
        Paint();
        const CRect label = Label(0);
        // Leaves out the label's top row and its right and bottom edges, where the grid lines
        // SetUp turns on may be drawn.
        const Pixels row(list_, CRect(label.left, label.top + 1, label.right - 1, label.bottom - 1));
        EXPECT_EQ(row.MostCommon(), c.background) << c.state;
        // Inside the focus rectangle, left of the text: drawn by the list view alone.
        EXPECT_EQ(row.At(label.left + 1, (label.top + label.bottom) / 2), c.background) << c.state;
        // Searched with the backslash before it, so the whole last part of the path must survive
        // the cut.
        const int name = row.FindText(L"\\07 Harbour.mp3", font, c.ink, c.background);
        const int ellipsis = row.FindText(L"...", font, c.ink, c.background);
        // Past a third of the label: the name sits toward the right, not where the path starts.
        EXPECT_GT(name, label.left + label.Width() / 3) << c.state;
        EXPECT_GE(ellipsis, label.left) << c.state;
        EXPECT_LT(ellipsis, name) << c.state;
        // The path's start sits a margin of 2 pixels, scaled for the list, from the label's left
        // edge.
        EXPECT_EQ(row.FindText(L"C:\\Users\\", font, c.ink, c.background), label.left + ScaleForWindow(list_, 2)) << c.state;
    }
    // The cut is only in drawing; the item still holds the whole path.
    EXPECT_EQ(std::string(list_.GetItemText(0, 0)), path_);
}

TEST_F(PathColumn, HoveringACutPathShowsItWholeInATip)
{
    const auto tipShown = [this]() -> std::string {
        // A hidden tip counts as empty, so a tip left visible with stale text would fail the row
        // that fits.
        return ::IsWindowVisible(list_.m_hPathTip) ? ui::WindowText(list_.m_hPathTip) : "";
    };
    RestOn(0);
    EXPECT_EQ(tipShown(), path_);
    // Row 1 holds FillRows' short label, so no tip should show; going back to row 0 checks that
    // the tip returns.
    RestOn(1);
    EXPECT_EQ(tipShown(), "") << "a path that fits";
    RestOn(0);
    EXPECT_EQ(tipShown(), path_);
}

TEST_F(PathColumn, TheColumnFollowsTheListsWidthUntilTheUserDragsItsDivider)
{
    list_.SetColumnWidth(0, 150);
    list_.KeepColumnFillingWidth(0);
    const int start = ClientWidth();
    SetListWidth(kWidth + 100);
    // The list grew by 100 and the column by the same 100, from 150 to 250.
    EXPECT_EQ(list_.GetColumnWidth(0), 250);
    SetListWidth(kWidth - 40);
    // From kWidth + 100 to kWidth - 40 the list lost 140, so 250 - 140 leaves 110.
    EXPECT_EQ(list_.GetColumnWidth(0), 150 - 40);
    // Set 30 past the client width; shrinking by 20 more would leave it 10 too wide by the same
    // rule, but the column is held to the client width.
    list_.SetColumnWidth(0, ClientWidth() + 30);
    SetListWidth(kWidth - 20);
    EXPECT_EQ(list_.GetColumnWidth(0), ClientWidth()) << "no wider than the list";
    EXPECT_EQ(ClientWidth(), start - 20);

    // The user drags the divider 20 pixels to the left.
    HWND header = list_.GetHeaderCtrl();
    CRect item;
    ::SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    // One pixel inside the header item's right edge, halfway down, in header client coordinates.
    const CPoint divider(item.right - 1, item.Height() / 2);
    const CPoint screen = ui::ClientToScreen(header, divider);
    ::SetCursorPos(screen.x, screen.y);
    ::SendMessageW(header, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    ::SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(divider.x, divider.y));
    ::SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(divider.x - 20, divider.y));
    ::SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(divider.x - 20, divider.y));
    ui::PumpMessages();
    const int given = list_.GetColumnWidth(0);
    // The drag took 20 pixels off the header item's width.
    EXPECT_EQ(given, item.Width() - 20);
    SetListWidth(kWidth + 100);
    // After the user's drag the column stops following: the list 100 wider leaves it as given.
    EXPECT_EQ(list_.GetColumnWidth(0), given);
}

} // namespace
