#pragma once
// CToolBar: a toolbar control laid out from a toolbar resource (type 241) and its bitmap, with a
// table of the button texts it has given the control. The control bar styles (CBRS_*) travel in the
// low word of the window style handed to CreateEx, as the class library's bars take them.
#include "winlib/Wnd.h"
#include <commctrl.h>
#include <map>
#include <string>

#define RT_TOOLBAR MAKEINTRESOURCEW(241)

#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)

#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF

class CToolBar : public CWnd {
public:
    CToolBar() = default;
    ~CToolBar() override;

    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID);
    // Buttons and separators from the toolbar resource, pictures from the bitmap of the same name.
    BOOL LoadToolBar(LPCWSTR lpszResourceName);
    // Gives the button its label; a text the control already holds is not added to it twice.
    BOOL SetButtonText(int nIndex, LPCSTR lpszText);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);

    int GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
    BOOL GetButton(int nIndex, TBBUTTON* pButton) const
    {
        return static_cast<BOOL>(SendMessage(TB_GETBUTTON, nIndex, reinterpret_cast<LPARAM>(pButton)));
    }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return static_cast<BOOL>(SendMessage(TB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect)));
    }
    HIMAGELIST SetImageList(HIMAGELIST hImageList)
    {
        return reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hImageList)));
    }
    HIMAGELIST SetHotImageList(HIMAGELIST hImageList)
    {
        return reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hImageList)));
    }
    // The control bar styles given to CreateEx.
    DWORD GetBarStyle() const { return m_dwStyle; }

    // Each label text the control holds, with its index in the control's string pool.
    std::map<std::string, int> m_buttonTexts;

protected:
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int SetButtons(const WORD* pIDArray, int nIDCount);
    BOOL AddBitmap(LPCWSTR lpszResourceName, int nButtons);
    int AddText(LPCSTR lpszText);

    // The bar's bottom border below its buttons.
    static const int kBorderBelow = 2;
    DWORD m_dwStyle = 0;
    // The resource's pictures, which the control keeps using.
    HBITMAP m_hbmImageWell = nullptr;
};
