// The header's painting, pixel by pixel, on a memory DC: face, dividers, frame, pressed look,
// drop marker, sort arrow and the layout of an item's content.
#include "flatheader/HeaderFixture.h"
#include "flatheader/MemDC.h"
#include <algorithm>
#include <functional>
#include <string>

namespace {

// One expected pixel. The letter is mapped to a colour by ColourNamed.
struct Pixel {
    int x, y;
    char colour;
};

struct HeaderPaintCase {
    const char* what;
    std::vector<int> widths;
    // Runs on the freshly filled header to set drag, press or format state before painting.
    std::function<void(CFlatHeaderCtrl&)> setUp;
    std::vector<Pixel> expected;
};

// Sets the header's stored mouse state so that painting treats the item as held under the left
// button with these hit flags, without sending any mouse messages.
void PressedOn(CFlatHeaderCtrl& header, int item, UINT hitFlags)
{
    header.m_nMouseFlags = MK_LBUTTON;
    header.m_iHitItem = item;
    header.m_hitTest.flags = hitFlags;
}

// In the three-item case, the items end at 50 + 60 + 40 = 150. No divider is drawn at the last
// item's edge (149), and the frame's right side sits at x = 150.
TEST_F(FlatHeaderTest, PaintsTheWholeControlByItsPixelRules)
{
    const auto nothing = [](CFlatHeaderCtrl&) {};
    // Builds a setUp that only places the drop marker at the given divider position.
    const auto dropAt = [](int order) { return [order](CFlatHeaderCtrl& h) { h.m_iDropOrder = order; }; };
    const HeaderPaintCase cases[] = {
        {"no items: face only", {}, nothing, {{0, 0, 'F'}, {150, 10, 'F'}, {299, 19, 'F'}}},
        {"dividers from top + 2 to bottom - 3, none after the last item; frame one pixel beyond it",
         {50, 60, 40}, nothing,
         {{49, 1, 'F'}, {49, 2, 'S'}, {49, 17, 'S'}, {49, 18, 'F'}, {50, 1, 'F'}, {50, 2, 'H'}, {50, 17, 'H'},
          {50, 18, 'F'}, {109, 2, 'S'}, {110, 17, 'H'}, {149, 10, 'F'}, {0, 0, 'H'}, {0, 10, 'H'}, {75, 0, 'H'},
          {150, 0, 'S'}, {150, 10, 'S'}, {75, 19, 'S'}, {151, 10, 'F'}, {299, 10, 'F'}}},
        {"one item: no divider, the frame encloses it", {80}, nothing,
         {{79, 10, 'F'}, {80, 10, 'S'}, {81, 10, 'F'}, {0, 10, 'H'}}},
        {"widths adding up to 0: no frame", {0, 0}, nothing, {{0, 0, 'F'}, {0, 19, 'F'}, {1, 10, 'F'}}},
        {"pressed item inverted with its margins, its divider on top", {50, 60, 40},
         [](CFlatHeaderCtrl& h) { PressedOn(h, 1, HHT_ONHEADER); },
         {{80, 10, 'f'}, {52, 1, 'f'}, {50, 10, 'h'}, {109, 10, 'S'}, {110, 10, 'H'}, {80, 0, 'H'}, {30, 10, 'F'}}},
        {"a press on a divider shows no pressed look", {50, 60, 40},
         [](CFlatHeaderCtrl& h) { PressedOn(h, 1, HHT_ONDIVIDER); }, {{80, 10, 'F'}}},
        {"owner-drawn item: face, its divider, no pressed look", {50, 60},
         [this](CFlatHeaderCtrl& h) {
             SetFormat(0, HDF_OWNERDRAW);
             PressedOn(h, 0, HHT_ONHEADER);
         },
         {{25, 10, 'F'}, {49, 10, 'S'}, {50, 10, 'H'}}},
        {"marker at position 0: one pixel left of the first item", {50, 60, 40}, dropAt(0),
         {{0, 17, 'R'}, {0, 2, 'R'}, {3, 10, 'F'}}},
        {"marker at position k: on the divider before item k", {50, 60, 40}, dropAt(1),
         {{49, 18, 'R'}, {49, 16, 'R'}, {49, 1, 'R'}, {49, 3, 'R'}, {49, 14, 'S'}, {49, 5, 'S'}, {44, 10, 'F'}}},
        {"marker at the item count: the last item's right edge", {50, 60, 40}, dropAt(3),
         {{150, 18, 'R'}, {150, 1, 'R'}, {150, 10, 'S'}, {155, 10, 'F'}}},
        {"marker without items: none", {}, dropAt(0), {{0, 1, 'F'}, {0, 18, 'F'}}},
    };
    for (const HeaderPaintCase& c : cases) {
        while (header_.GetItemCount() > 0)
            header_.DeleteItem(0);
        // The marker and the mouse flags are reset before each case, so state set by the previous
        // case's setUp is not painted again.
        header_.m_iDropOrder = -1;
        header_.m_nMouseFlags = 0;
        AddItems(c.widths);
        c.setUp(header_);
        Canvas canvas(kWidth, kHeight);
        PaintOn(canvas);
        for (const Pixel& p : c.expected)
            EXPECT_EQ(canvas.At(p.x, p.y), ColourNamed(p.colour)) << c.what << " at (" << p.x << ", " << p.y << ")";
    }
}

// Each arrow is compared pixel by pixel over a 9 by 10 block, so a stray or missing pixel at the
// end of any segment fails. For example, the ascending base row y = 11 is lit only from x = 1 to
// 7.
TEST_F(FlatHeaderTest, SortArrowsLieExactlyOnTheirSegmentsWithoutEndPoints)
{
    // Arrow at x0 = 0, y0 = 4 in an item from y = 0 to 17. Rows are written from y = 3 to 12.
    const struct {
        BOOL ascending;
        const char* rows[10];
    } arrows[] = {
        {TRUE,
         {"FFFFFFFFF", "FFFSHFFFF", "FFFSHFFFF", "FFSFFHFFF", "FFSFFHFFF", "FSFFFFHFF", "FSFFFFHFF", "SFFFFFFHF",
          "FHHHHHHHF", "FFFFFFFFF"}},
        {FALSE,
         {"FFFFFFFFF", "SSSSSSSSF", "SFFFFFFHF", "FSFFFFHFF", "FSFFFFHFF", "FFSFFHFFF", "FFSFFHFFF", "FFFSHFFFF",
          "FFFSHFFFF", "FFFFFFFFF"}},
    };
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    item.fmt = HDF_LEFT;
    for (const auto& arrow : arrows) {
        Canvas canvas(40, 18);
        canvas.dc.FillSolidRect(0, 0, 40, 18, kFace);
        // Only the format is set, with no text, image or bitmap, so the arrow is the only thing
        // painted on the face.
        header_.PaintItem(&canvas.dc, CRect(0, 0, 40, 18), item, TRUE, arrow.ascending);
        for (int row = 0; row < 10; ++row)
            for (int x = 0; x < 9; ++x)
                EXPECT_EQ(canvas.At(x, 3 + row), ColourNamed(arrow.rows[row][x]))
                    << (arrow.ascending ? "ascending" : "descending") << " at (" << x << ", " << 3 + row << ")";
    }
}

// Columns of the area, from its left edge, that hold anything but the face colour.
std::vector<bool> PaintedColumns(const Canvas& canvas, const CRect& area)
{
    // Each entry is true if any pixel in that column of the area differs from the face colour.
    // Entries are indexed from the area's left edge.
    std::vector<bool> painted(area.Width(), false);
    for (int x = area.left; x < area.right; ++x)
        for (int y = area.top; y < area.bottom; ++y)
            painted[x - area.left] = painted[x - area.left] || canvas.At(x, y) != kFace;
    return painted;
}

// The image list's one 16 by 16 image and the 10 by 10 bitmap each have a colour of their own.
// That lets a painted part be checked by its colour as well as its columns.
class FlatHeaderLayout : public FlatHeaderTest {
protected:
    static constexpr COLORREF kImage = RGB(0, 160, 0);
    static constexpr COLORREF kBitmap = RGB(0, 0, 220);

    void SetUp() override
    {
        FlatHeaderTest::SetUp();
        images_.Create(16, 16, ILC_COLOR32, 1, 1);
        CBitmap picture;
        MakeSolidBitmap(picture, 16, 16, kImage);
        ::ImageList_Add(images_, picture, nullptr);
        header_.SendMessage(HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_.m_hImageList));
        MakeSolidBitmap(bitmap_, 10, 10, kBitmap);
    }

    // The bitmap is made compatible with the screen DC, not with a memory DC, so that it has
    // colour rather than one bit per pixel. It is filled while selected into a scratch canvas,
    // then deselected before it is used elsewhere.
    static void MakeSolidBitmap(CBitmap& bitmap, int width, int height, COLORREF colour)
    {
        Canvas screenLike(1, 1);
        HDC screen = ::GetDC(nullptr);
        bitmap.Attach(::CreateCompatibleBitmap(screen, width, height));
        ::ReleaseDC(nullptr, screen);
        HBITMAP old = screenLike.dc.SelectObject(static_cast<HBITMAP>(bitmap));
        screenLike.dc.FillSolidRect(0, 0, width, height, colour);
        screenLike.dc.SelectObject(old);
    }

    CImageList images_;
    CBitmap bitmap_;
};

struct Part {
    // A part with right <= left, such as {0, 0}, is not painted. No column counts as inside it,
    // and its presence is not checked.
    int left, right; // columns [left, right)
};

// Every part shows something in its columns, and nothing is painted outside the parts.
void ExpectPaintedExactlyIn(const std::vector<bool>& painted, const std::vector<Part>& parts, const char* what)
{
    // Any painted column outside every part fails the test. A part passes with a single painted
    // column, because text leaves gaps between its letters.
    for (int x = 0; x < static_cast<int>(painted.size()); ++x) {
        bool inPart = std::any_of(parts.begin(), parts.end(), [x](const Part& p) { return x >= p.left && x < p.right; });
        if (!inPart) {
            EXPECT_FALSE(painted[x]) << what << ": column " << x << " painted";
        }
    }
    for (const Part& part : parts) {
        if (part.right > part.left) {
            EXPECT_TRUE(std::count(painted.begin() + part.left, painted.begin() + part.right, true) > 0)
                << what << ": nothing in [" << part.left << ", " << part.right << ")";
        }
    }
}

TEST_F(FlatHeaderLayout, ItemPartsGoWhereTheJustificationPutsThemAndPartsThatDoNotFitAreLeftOut)
{
    wchar_t text[] = L"Files";
    Canvas measure(1, 1);
    // The text width is measured on a fresh canvas, the same kind of DC that PaintItem draws on
    // below.
    const int tw = measure.dc.GetTextExtent("Files").cx;
    const int kAll = HDF_STRING | HDF_IMAGE | HDF_BITMAP;
    const struct {
        const char* what;
        int fmt;
        int width;
        // For example, left justification at width 200 gives the image 0..16, text from 22, the
        // 8-wide arrow 6 pixels after the text, and the bitmap flush right at 190..200. Centred
        // text sits (142 - tw) / 2 into the 142 columns starting at 22.
        Part image, text, arrow, bitmap; // {0, 0}: not painted
    } cases[] = {
        {"left: image, text, arrow, bitmap at the far right", HDF_LEFT | kAll, 200,
         {0, 16}, {22, 22 + tw}, {28 + tw, 36 + tw}, {190, 200}},
        {"right: bitmap, image, then text and arrow at the right", HDF_RIGHT | kAll, 200,
         {16, 32}, {180 - tw, 180}, {192, 200}, {0, 10}},
        {"right with the bitmap on the right: it goes outermost", HDF_RIGHT | HDF_BITMAP_ON_RIGHT | kAll, 200,
         {0, 16}, {164 - tw, 164}, {176, 184}, {190, 200}},
        {"centred: image left; arrow and bitmap right, the bitmap outermost", HDF_CENTER | kAll, 200,
         {0, 16}, {22 + (142 - tw) / 2, 22 + (142 - tw) / 2 + tw}, {176, 184}, {190, 200}},
        {"left, too narrow for image, text and bitmap: the arrow alone", HDF_LEFT | kAll, 12,
         {0, 0}, {0, 0}, {0, 8}, {0, 0}},
        {"left, narrower than the arrow: nothing", HDF_LEFT | kAll, 7, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {"both justification bits: nothing", HDF_JUSTIFYMASK | kAll, 200, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        HDITEMW item{};
        item.mask = HDI_FORMAT | HDI_TEXT | HDI_IMAGE | HDI_BITMAP;
        item.fmt = c.fmt;
        item.pszText = text;
        item.iImage = 0;
        item.hbm = bitmap_;
        // The canvas is 210 wide, wider than any item, so anything painted beyond the item's width
        // shows up as a column outside the parts.
        Canvas canvas(210, 18);
        canvas.dc.FillSolidRect(0, 0, 210, 18, kFace);
        canvas.dc.SetBkColor(kFace);
        canvas.dc.SetTextColor(kText);
        header_.PaintItem(&canvas.dc, CRect(0, 0, c.width, 18), item, TRUE, TRUE);

        ExpectPaintedExactlyIn(PaintedColumns(canvas, CRect(0, 0, 210, 18)), {c.image, c.text, c.arrow, c.bitmap},
                               c.what);
        if (c.image.right > c.image.left) {
            // The colours are sampled at each part's centre: 8 in for the 16-wide image, 5 in for
            // the 10-wide bitmap.
            EXPECT_EQ(canvas.At(c.image.left + 8, 9), kImage) << c.what;
        }
        if (c.bitmap.right > c.bitmap.left) {
            EXPECT_EQ(canvas.At(c.bitmap.left + 5, 9), kBitmap) << c.what;
        }
    }
}

TEST_F(FlatHeaderTest, AnItemTextIsPaintedCutTo79Characters)
{
    ::MoveWindow(header_, 0, 0, 1200, kHeight, FALSE);
    const auto paintWithText = [&](int length) {
        while (header_.GetItemCount() > 0)
            header_.DeleteItem(0);
        // A run of 'i' characters gives a different painted pattern for each added character, as
        // long as the text is not cut.
        std::wstring text(length, L'i');
        HDITEMW item{};
        item.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
        item.cxy = 1100;
        item.fmt = HDF_LEFT | HDF_STRING;
        item.pszText = &text[0];
        header_.InsertItem(0, &item);
        Canvas canvas(1200, kHeight);
        PaintOn(canvas);
        // Inside the frame.
        return PaintedColumns(canvas, CRect(1, 1, 1100, kHeight - 1));
    };
    std::vector<bool> cut = paintWithText(79);
    EXPECT_EQ(paintWithText(80), cut);
    EXPECT_EQ(paintWithText(120), cut);
    // Lengths 80 and 120 paint the same as 79, while 78 paints differently, so the cut falls
    // exactly after the 79th character.
    EXPECT_NE(paintWithText(78), cut);
}

TEST_F(FlatHeaderTest, ReadsTheSystemColoursAgainWhenTheyChange)
{
    header_.SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(header_.m_crHighlight, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(header_.m_crShadow, ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(header_.m_crFace, ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(header_.m_crText, ::GetSysColor(COLOR_BTNTEXT));
}

// WM_PAINT goes through the off-screen DC to the window, and erasing draws nothing.
TEST_F(FlatHeaderTest, PaintsTheWindowThroughOneOffscreenCopyAndNeverErases)
{
    AddItems({50, 60});
    Canvas canvas(kWidth, kHeight);
    // Erasing reports TRUE but draws nothing, so the background is left to the paint.
    EXPECT_EQ(header_.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc.m_hDC)), TRUE);
    EXPECT_EQ(canvas.At(10, 10), Canvas::kUnpainted);
    ::RedrawWindow(header_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC window = ::GetDC(header_);
    // The header drawn to the window keeps the pixel rules: divider at 49/50, the frame's right
    // side one pixel past the items at 110, and face beyond it.
    EXPECT_EQ(::GetPixel(window, 49, 10), kShadow);
    EXPECT_EQ(::GetPixel(window, 50, 10), kHighlight);
    EXPECT_EQ(::GetPixel(window, 110, 10), kShadow);
    EXPECT_EQ(::GetPixel(window, 111, 10), kFace);
    EXPECT_EQ(::GetPixel(window, 200, 10), kFace);
    ::ReleaseDC(header_, window);
}

} // namespace

namespace {

// Drawing through the off-screen DC reaches the target only when it goes, and only over the
// target's clip box, at the target's own coordinates.
TEST(MemDC, CopiesTheClipBoxToTheTargetWhenItGoes)
{
    Canvas target(40, 20);
    // The clip box runs from (10, 5) to (30, 15), right and bottom exclusive, which is the area
    // the buffer covers.
    HRGN clip = ::CreateRectRgn(10, 5, 30, 15);
    ::SelectClipRgn(target.dc, clip);
    ::DeleteObject(clip);
    {
        CMemDC buffered(&target.dc);
        EXPECT_EQ(buffered.m_rectArea.left, 10);
        EXPECT_EQ(buffered.m_rectArea.bottom, 15);
        buffered.FillSolidRect(0, 0, 40, 20, kFace);
        buffered.FillSolidRect(12, 6, 1, 1, kShadow);
        // Drawing goes only into the buffer. The target changes only when the buffer object is
        // destroyed at the end of the block.
        EXPECT_EQ(target.At(12, 6), Canvas::kUnpainted);
    }
    ::SelectClipRgn(target.dc, nullptr);
    // The clip is removed before reading, so pixels outside the old clip box can be read. Although
    // the buffer was filled across all 40 by 20, only (10, 5)..(29, 14) reached the target.
    EXPECT_EQ(target.At(12, 6), kShadow);
    EXPECT_EQ(target.At(10, 5), kFace);
    EXPECT_EQ(target.At(29, 14), kFace);
    EXPECT_EQ(target.At(9, 5), Canvas::kUnpainted);
    EXPECT_EQ(target.At(30, 14), Canvas::kUnpainted);
}

} // namespace
