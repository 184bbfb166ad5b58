#pragma once
// A static text control that works as a web link: drawn underlined in blue (purple once opened),
// with a hand cursor, opening its target through the shell when clicked. It knows nothing of the
// dialog it sits in.
#include "winlib/Controls.h"
#include "winlib/Gdi.h"

class CLinkTarget : public CString {
public:
    using CString::CString;
    using CString::operator=;
    // The shell's result: above 32 means the target opened. An empty target opens nothing (0).
    HINSTANCE Open() const;
};

class CStaticLink : public CStatic {
public:
    explicit CStaticLink(LPCSTR lpText = nullptr, BOOL bDeleteOnDestroy = FALSE);
    ~CStaticLink() override = default;

    CLinkTarget m_target;
    COLORREF m_textColor;
    CFont m_linkFont;
    BOOL m_bDeleteSelf;

    static COLORREF s_unvisitedColor;
    static COLORREF s_visitedColor;
    static HCURSOR s_hLinkCursor;
    static BOOL s_bCursorTried;

protected:
    HBRUSH CtlColor(HDC hDC, UINT nCtlColor);
    LRESULT OnNcHitTest(CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    BOOL OnSetCursor(HWND hWnd, UINT nHitTest, UINT message);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    void MakeLinkFont();
    static HCURSOR LoadLinkCursor();
};
