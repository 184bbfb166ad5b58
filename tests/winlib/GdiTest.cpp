// The GDI wrappers that do more than pass a call on: who deletes what, and where a 3-D frame's
// colours meet.
#include "winlib/Gdi.h"
#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

// GetObjectType returns 0 for a handle that no longer names a GDI object, so a deleted pen or DC
// tests false.
bool IsGdiObject(HGDIOBJ object)
{
    return ::GetObjectType(object) != 0;
}

TEST(GdiObject, IsDeletedWithItsWrapperUnlessDetached)
{
    HPEN kept = nullptr, deleted = nullptr;
    {
        CPen pen, other;
        ASSERT_TRUE(pen.CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
        ASSERT_TRUE(other.CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
        // The conversion only reads the handle; Detach hands it out and clears m_hObject, so at
        // the end of the scope only pen deletes its object.
        deleted = pen;
        kept = other.Detach();
        EXPECT_EQ(other.m_hObject, nullptr);
    }
    EXPECT_FALSE(IsGdiObject(deleted));
    EXPECT_TRUE(IsGdiObject(kept));
    ::DeleteObject(kept);
}

TEST(DeviceContext, DeletesOnlyTheDcItMadeItself)
{
    HDC made = nullptr;
    HDC screen = ::GetDC(nullptr);
    {
        CDC own, attached;
        ASSERT_TRUE(own.CreateCompatibleDC(nullptr));
        made = own;
        // The screen DC comes from GetDC and must be given back with ReleaseDC; the test expects
        // the attached wrapper to leave it alive.
        attached.Attach(screen);
    }
    EXPECT_EQ(::GetObjectType(made), 0u);
    EXPECT_EQ(::GetObjectType(screen), static_cast<DWORD>(OBJ_DC));
    ::ReleaseDC(nullptr, screen);
}

TEST(DeviceContext, Draw3dRectGivesTheFarCornersToTheBottomRightColour)
{
    const COLORREF light = RGB(255, 255, 255), dark = RGB(0, 0, 0), inside = RGB(9, 9, 9);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    HDC screen = ::GetDC(nullptr);
    // The bitmap is made compatible with the screen rather than the memory DC, whose default
    // bitmap is a 1×1 monochrome one that would turn every colour to black or white.
    bitmap.Attach(::CreateCompatibleBitmap(screen, 10, 6));
    ::ReleaseDC(nullptr, screen);
    HBITMAP old = dc.SelectObject(static_cast<HBITMAP>(bitmap));
    dc.FillSolidRect(0, 0, 10, 6, inside);
    dc.Draw3dRect(CRect(0, 0, 10, 6), light, dark);
    const struct {
        int x, y;
        COLORREF colour;
    } pixels[] = {{0, 0, light}, {8, 0, light}, {9, 0, dark}, {0, 4, light}, {0, 5, dark},
                  {9, 5, dark},  {5, 5, dark},  {9, 3, dark},  {5, 3, inside}};
    for (const auto& p : pixels)
        EXPECT_EQ(::GetPixel(dc, p.x, p.y), p.colour) << p.x << ", " << p.y;
    // The original bitmap goes back in before the wrappers are destroyed, since a bitmap still
    // selected into a DC cannot be deleted.
    dc.SelectObject(old);
}

// Two images side by side: the left one opaque, the right one transparent by its mask.
TEST(ImageList, AddCutsTheBitmapIntoImagesThatTheMaskMakesTransparent)
{
    const COLORREF image = RGB(200, 0, 0), background = RGB(0, 150, 0);
    HDC screen = ::GetDC(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap pictures, mask, target;
    pictures.Attach(::CreateCompatibleBitmap(screen, 32, 16));
    target.Attach(::CreateCompatibleBitmap(screen, 16, 16));
    ::ReleaseDC(nullptr, screen);
    // A 1-bit mask: black marks opaque pixels and white transparent ones, so the left 16×16 half
    // shows and the right half lets the background through.
    mask.Attach(::CreateBitmap(32, 16, 1, 1, nullptr));
    HBITMAP old = dc.SelectObject(static_cast<HBITMAP>(pictures));
    dc.FillSolidRect(0, 0, 32, 16, image);
    dc.SelectObject(static_cast<HBITMAP>(mask));
    dc.FillSolidRect(0, 0, 16, 16, RGB(0, 0, 0));
    dc.FillSolidRect(16, 0, 16, 16, RGB(255, 255, 255));
    dc.SelectObject(static_cast<HBITMAP>(target));

    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 2));
    // Add cuts the 32-pixel-wide bitmap into two 16-pixel images and returns the index of the
    // first, 0 in an empty list.
    EXPECT_EQ(images.Add(static_cast<HBITMAP>(pictures), static_cast<HBITMAP>(mask)), 0);
    ASSERT_EQ(images.GetImageCount(), 2);
    for (int i : {0, 1}) {
        dc.FillSolidRect(0, 0, 16, 16, background);
        ::ImageList_Draw(images, i, dc, 0, 0, ILD_NORMAL);
        EXPECT_EQ(::GetPixel(dc, 8, 8), i == 0 ? image : background) << i;
    }
    dc.SelectObject(old);
}

} // namespace
