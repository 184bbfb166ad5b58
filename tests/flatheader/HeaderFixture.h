#pragma once
// A real header control, subclassed by the flat header, in a parent that records its notifications;
// and a canvas to paint it on, pixel by pixel.
#include "flatheader/FlatHeaderCtrl.h"
#include <gtest/gtest.h>
#include <vector>

// Answers HDN_BEGINDRAG and HDN_ENDDRAG as a test says and keeps the codes of all notifications.
class CNotifyRecorder : public CWnd {
public:
    std::vector<UINT> codes;
    std::vector<int> items; // of the drag notifications
    LRESULT beginDragAnswer = 0;
    LRESULT endDragAnswer = 0;
    int Count(UINT code) const;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// A 32-bit bitmap in a memory DC, filled with a colour no painting uses, so that gaps show.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    COLORREF At(int x, int y) const { return ::GetPixel(dc, x, y); }

    static constexpr COLORREF kUnpainted = RGB(255, 0, 255);
    CDC dc;

private:
    CBitmap bitmap_;
    HBITMAP old_ = nullptr;
};

// The header's colours in the tests, apart from the system's.
const COLORREF kFace = RGB(200, 200, 200);
const COLORREF kHighlight = RGB(255, 255, 255);
const COLORREF kShadow = RGB(100, 100, 100);
const COLORREF kText = RGB(0, 0, 128);
const COLORREF kMarker = RGB(255, 0, 0);

class FlatHeaderTest : public ::testing::Test {
protected:
    static constexpr int kHeaderId = 7;
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 20;

    void SetUp() override;
    void TearDown() override;

    // Appends items of the widths, left-justified, without text.
    void AddItems(const std::vector<int>& widths);
    void SetFormat(int item, int fmt);
    CRect ItemRect(int item) const;
    std::vector<int> Order() const;
    // A canvas the size of the header with the header painted on it.
    void PaintOn(Canvas& canvas);

    // What the system sends for a pointer over a point and for button presses, in client coordinates.
    void HitTestAt(CPoint point);
    void Press(CPoint point);
    void MoveTo(CPoint point);
    void Release(CPoint point);
    // Presses on an item's centre and moves out of the drag box: the drag window is created.
    void StartDragOf(int item);

    CNotifyRecorder parent_;
    CFlatHeaderCtrl header_;
};

// Colour names of the expectations: F face, H highlight, S shadow, R drop marker, f and h inverted face and highlight.
COLORREF ColourNamed(char name);
