#pragma once
// The frameless popup that follows the pointer while a header column is dragged, showing the
// dragged column's content. It deletes its own object when its window is gone.
#include "winlib/Wnd.h"

class CDC;
class CFlatHeaderCtrl;

class CFHDragWnd : public CWnd {
public:
    CFHDragWnd();

    static const wchar_t kClassName[];

    // Creates the hidden window over rect (screen coordinates) for the header's item.
    virtual BOOL CreateForItem(CRect rect, CFlatHeaderCtrl* pHeader, int iItem);
    virtual void PaintContent(CDC* pDC);

    CFlatHeaderCtrl* m_pHeader = nullptr;
    int m_iItem = -1;

protected:
    void PostNcDestroy() override;
    void OnPaint();
    BOOL OnEraseBkgnd(HDC hDC);

    DECLARE_MESSAGE_MAP()

private:
    static void RegisterWindowClass();
};
