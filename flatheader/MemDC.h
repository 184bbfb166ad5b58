#pragma once
// Drawing collected off screen over the target's clip box and put on the target with one BitBlt
// when the object goes: painting that never flickers.
#include "winlib/Gdi.h"
#include "winlib/Geometry.h"

class CMemDC : public CDC {
public:
    explicit CMemDC(CDC* pDC);
    ~CMemDC() override;

    CBitmap m_bmpOffscreen;
    HBITMAP m_pOldBitmap = nullptr;
    CDC* m_pTargetDC;
    CRect m_rectArea;
    // FALSE when the target prints: drawing then goes straight to it.
    BOOL m_bOffscreen;
};
