#include "winlib/ToolBar.h"
#include "winlib/WinApp.h"
#include <vector>

namespace {
// The layout of a toolbar resource: 16-bit fields, then one command id per item, 0 for a separator.
struct ToolBarResource {
    WORD wVersion;
    WORD wWidth;
    WORD wHeight;
    WORD wItemCount;
    WORD items[1];
};

// Room the control leaves around a picture inside its button, and the width of a separator.
const int kButtonMargin = 7;
const int kSeparatorWidth = 6;
}

BEGIN_MESSAGE_MAP(CToolBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

CToolBar::~CToolBar()
{
    if (m_hbmImageWell)
        ::DeleteObject(m_hbmImageWell);
}

// The bar places itself (RepositionBars), so the control must not move or size itself.
BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    m_dwStyle = dwStyle & 0xFFFF;
    DWORD windowStyle = (dwStyle & 0xFFFF0000) | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NORESIZE |
                        CCS_NODIVIDER;
    if (m_dwStyle & CBRS_TOOLTIPS)
        windowStyle |= TBSTYLE_TOOLTIPS;
    if (!Create(TOOLBARCLASSNAMEW, windowStyle, CRect(), pParentWnd, nID))
        return FALSE;
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

BOOL CToolBar::LoadToolBar(LPCWSTR lpszResourceName)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceW(module, lpszResourceName, RT_TOOLBAR);
    const ToolBarResource* data =
        found ? static_cast<const ToolBarResource*>(::LockResource(::LoadResource(module, found))) : nullptr;
    if (!data || data->wVersion != 1)
        return FALSE;
    SetSizes(SIZE{data->wWidth + kButtonMargin, data->wHeight + kButtonMargin}, SIZE{data->wWidth, data->wHeight});
    int pictures = SetButtons(data->items, data->wItemCount);
    return pictures >= 0 && AddBitmap(lpszResourceName, pictures);
}

// Returns the number of buttons that take a picture, or -1.
int CToolBar::SetButtons(const WORD* pIDArray, int nIDCount)
{
    std::vector<TBBUTTON> buttons(nIDCount);
    int picture = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON& button = buttons[i];
        button.idCommand = pIDArray[i];
        button.iString = -1;
        if (pIDArray[i] == 0) {
            button.fsStyle = TBSTYLE_SEP;
            button.iBitmap = kSeparatorWidth;
        } else {
            button.fsStyle = TBSTYLE_BUTTON;
            button.fsState = TBSTATE_ENABLED;
            button.iBitmap = picture++;
        }
    }
    if (!SendMessage(TB_ADDBUTTONSW, nIDCount, reinterpret_cast<LPARAM>(buttons.data())))
        return -1;
    return picture;
}

BOOL CToolBar::AddBitmap(LPCWSTR lpszResourceName, int nButtons)
{
    if (m_hbmImageWell)
        ::DeleteObject(m_hbmImageWell);  // a bar made anew keeps no pictures of the old one
    m_hbmImageWell = ::LoadBitmapW(AfxGetResourceHandle(), lpszResourceName);
    if (!m_hbmImageWell)
        return FALSE;
    TBADDBITMAP bitmap{nullptr, reinterpret_cast<UINT_PTR>(m_hbmImageWell)};
    return SendMessage(TB_ADDBITMAP, nButtons, reinterpret_cast<LPARAM>(&bitmap)) >= 0;
}

BOOL CToolBar::SetButtonText(int nIndex, LPCSTR lpszText)
{
    auto known = m_buttonTexts.find(lpszText);
    int text = known != m_buttonTexts.end() ? known->second : AddText(lpszText);
    TBBUTTON button{};
    if (text < 0 || !GetButton(nIndex, &button))
        return FALSE;
    button.iString = text;
    SendMessage(TB_DELETEBUTTON, nIndex);
    return static_cast<BOOL>(SendMessage(TB_INSERTBUTTONW, nIndex, reinterpret_cast<LPARAM>(&button)));
}

// Adds the text to the control's string pool: a list of texts that ends with an empty one.
int CToolBar::AddText(LPCSTR lpszText)
{
    std::wstring pool = ToWide(lpszText) + L'\0';
    int text = static_cast<int>(SendMessage(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(pool.c_str())));
    if (text >= 0)
        m_buttonTexts[lpszText] = text;
    return text;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
}

// A bar along the top takes the height of its buttons and, stretched, the whole width.
LRESULT CToolBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    SIZEPARENTPARAMS* layout = reinterpret_cast<SIZEPARENTPARAMS*>(lParam);
    CRect first;
    GetItemRect(0, first);
    int height = first.bottom + kBorderBelow;
    RECT& room = layout->rect;
    int width = layout->bStretch ? room.right - room.left : first.right;
    ::MoveWindow(m_hWnd, room.left, room.top, width, height, TRUE);
    room.top += height;
    return 0;
}
