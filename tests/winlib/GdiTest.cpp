// The GDI wrappers that do more than pass a call on: who deletes what, and where a 3-D frame's
// colours meet.
#include "winlib/Gdi.h"
#include <gtest/gtest.h>

namespace {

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
    dc.SelectObject(old);
}

} // namespace
