/*
 * A target that is not printing gets a compatible DC and bitmap over its clip box, copied back by
 * the destructor; a printing target's handle is only borrowed and let go.
 */
#include "flatheader/MemDC.h"

CMemDC::CMemDC(CDC* pDC) : m_pTargetDC(pDC), m_bOffscreen(!pDC->IsPrinting())
{
    if (!m_bOffscreen) {
        Attach(pDC->m_hDC);
        m_bPrinting = pDC->m_bPrinting;
        return;
    }
    CreateCompatibleDC(pDC);
    pDC->GetClipBox(m_rectArea);
    m_bmpOffscreen.CreateCompatibleBitmap(pDC, m_rectArea.Width(), m_rectArea.Height());
    m_pOldBitmap = SelectObject(static_cast<HBITMAP>(m_bmpOffscreen));
    // Moving the origin to the clip box's corner lets callers draw in the target's own
    // coordinates.
    SetWindowOrg(m_rectArea.left, m_rectArea.top);
}

CMemDC::~CMemDC()
{
    if (!m_bOffscreen) {
        Detach();
        return;
    }
    m_pTargetDC->BitBlt(m_rectArea.left, m_rectArea.top, m_rectArea.Width(), m_rectArea.Height(), this,
                        m_rectArea.left, m_rectArea.top, SRCCOPY);
    if (m_pOldBitmap)
        SelectObject(m_pOldBitmap);
}
