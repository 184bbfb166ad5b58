#pragma once
// Device contexts, image lists, bitmaps, menus and the wait cursor, each released by its wrapper's destructor.
#include "winlib/WinApp.h"
#include <commctrl.h>

// A device context handle with the drawing operations the program uses. A DC made by
// CreateCompatibleDC is deleted with the object; an attached one is left to its owner.
class CDC {
public:
    CDC() = default;
    virtual ~CDC() { DeleteDC(); }
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    // Drawing goes to a printer: there is nothing on screen to buffer.
    BOOL m_bPrinting = FALSE;
    operator HDC() const { return m_hDC; }
    BOOL IsPrinting() const { return m_bPrinting; }

    BOOL CreateCompatibleDC(const CDC* pDC)
    {
        m_hDC = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr);
        m_bOwned = m_hDC != nullptr;
        return m_bOwned;
    }
    BOOL DeleteDC()
    {
        if (!m_bOwned)
            return FALSE;
        m_bOwned = FALSE;
        return ::DeleteDC(Detach());
    }
    void Attach(HDC hDC) { m_hDC = hDC; }
    HDC Detach()
    {
        HDC hDC = m_hDC;
        m_hDC = nullptr;
        return hDC;
    }

    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    // Returns the handle that was selected before, to be put back.
    template <typename THandle> THandle SelectObject(THandle hObject)
    {
        return static_cast<THandle>(::SelectObject(m_hDC, hObject));
    }
    int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
    POINT SetWindowOrg(int x, int y)
    {
        POINT previous{};
        ::SetWindowOrgEx(m_hDC, x, y, &previous);
        return previous;
    }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    void FillSolidRect(LPCRECT lpRect, COLORREF color)
    {
        HBRUSH brush = ::CreateSolidBrush(color);
        ::FillRect(m_hDC, lpRect, brush);
        ::DeleteObject(brush);
    }
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
    {
        RECT rect{x, y, x + cx, y + cy};
        FillSolidRect(&rect, color);
    }
    // Top and left edges in one colour, right and bottom in the other, which owns the corners they meet.
    void Draw3dRect(LPCRECT lpRect, COLORREF crTopLeft, COLORREF crBottomRight)
    {
        int x = lpRect->left, y = lpRect->top, cx = lpRect->right - x, cy = lpRect->bottom - y;
        FillSolidRect(x, y, cx - 1, 1, crTopLeft);
        FillSolidRect(x, y, 1, cy - 1, crTopLeft);
        FillSolidRect(x + cx - 1, y, 1, cy, crBottomRight);
        FillSolidRect(x, y + cy - 1, cx, 1, crBottomRight);
    }
    void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
    BOOL MoveTo(int x, int y) { return ::MoveToEx(m_hDC, x, y, nullptr); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, const CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->m_hDC, xSrc, ySrc, dwRop);
    }
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, const CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop)
    {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->m_hDC, xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
    }
    // HALFTONE filters; the brush origin is set as that mode wants it.
    int SetStretchBltMode(int nStretchMode)
    {
        const int previous = ::SetStretchBltMode(m_hDC, nStretchMode);
        ::SetBrushOrgEx(m_hDC, 0, 0, nullptr);
        return previous;
    }
    SIZE GetTextExtent(const CString& text) const
    {
        const std::wstring wide = ToWide(text.Str());
        SIZE size{};
        ::GetTextExtentPoint32W(m_hDC, wide.c_str(), static_cast<int>(wide.size()), &size);
        return size;
    }
    int DrawText(const CString& text, LPRECT lpRect, UINT nFormat)
    {
        const std::wstring wide = ToWide(text.Str());
        return ::DrawTextW(m_hDC, wide.c_str(), static_cast<int>(wide.size()), lpRect, nFormat);
    }

private:
    BOOL m_bOwned = FALSE;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd) { m_hDC = ::BeginPaint(m_hWnd, &m_ps); }
    ~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};

// The device context of a window's client area, from GetDC; m_hDC is NULL when there is none.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd) { m_hDC = ::GetDC(m_hWnd); }
    ~CClientDC() { if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC); }
    CClientDC(const CClientDC&) = delete;
    CClientDC& operator=(const CClientDC&) = delete;

private:
    HWND m_hWnd;
};

class CImageList {
public:
    CImageList() = default;
    ~CImageList() { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
    {
        m_hImageList = ::ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
        return m_hImageList != nullptr;
    }
    BOOL DeleteImageList()
    {
        if (!m_hImageList)
            return FALSE;
        BOOL deleted = ::ImageList_Destroy(m_hImageList);
        m_hImageList = nullptr;
        return deleted;
    }
    int GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
    int Add(HICON hIcon) { return ::ImageList_ReplaceIcon(m_hImageList, -1, hIcon); }
    // Cuts the bitmap into images; the mask bitmap's set pixels are transparent.
    int Add(HBITMAP hbmImage, HBITMAP hbmMask) { return ::ImageList_Add(m_hImageList, hbmImage, hbmMask); }
    // Cuts the bitmap into images; pixels of the mask colour become transparent.
    int Add(HBITMAP hBitmap, COLORREF crMask) { return ::ImageList_AddMasked(m_hImageList, hBitmap, crMask); }
    // Takes over an image list made elsewhere; it is deleted with this object.
    BOOL Attach(HIMAGELIST hImageList)
    {
        DeleteImageList();
        m_hImageList = hImageList;
        return hImageList != nullptr;
    }
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const { return ::ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo); }
    BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle)
    {
        return ::ImageList_DrawEx(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, sz.cx, sz.cy, clrBk, clrFg, nStyle);
    }

    // Dragging: the system shows one drag image at a time, drawn over a locked window's area, here
    // the desktop's; points are relative to that window.
    BOOL BeginDrag(int nImage, POINT ptHotSpot) { return ::ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y); }
    static BOOL DragEnter(HWND hWndLock, POINT point) { return ::ImageList_DragEnter(hWndLock, point.x, point.y); }
    static BOOL DragMove(POINT point) { return ::ImageList_DragMove(point.x, point.y); }
    static BOOL DragLeave(HWND hWndLock) { return ::ImageList_DragLeave(hWndLock); }
    static BOOL DragShowNolock(BOOL bShow) { return ::ImageList_DragShowNolock(bShow); }
    static void EndDrag() { ::ImageList_EndDrag(); }
};

// A GDI object (pen, brush, font, bitmap), deleted with its wrapper unless detached first.
template <typename THandle> class CGdiObjectT {
public:
    CGdiObjectT() = default;
    ~CGdiObjectT() { DeleteObject(); }
    CGdiObjectT(const CGdiObjectT&) = delete;
    CGdiObjectT& operator=(const CGdiObjectT&) = delete;

    THandle m_hObject = nullptr;
    operator THandle() const { return m_hObject; }

    BOOL Attach(THandle hObject)
    {
        m_hObject = hObject;
        return hObject != nullptr;
    }
    THandle Detach()
    {
        THandle hObject = m_hObject;
        m_hObject = nullptr;
        return hObject;
    }
    BOOL DeleteObject()
    {
        if (!m_hObject)
            return FALSE;
        return ::DeleteObject(Detach());
    }
};

class CPen : public CGdiObjectT<HPEN> {
public:
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
};

class CBrush : public CGdiObjectT<HBRUSH> {
public:
    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
};

class CFont : public CGdiObjectT<HFONT> {
public:
    BOOL CreateFontIndirect(const LOGFONTW* pLogFont) { return Attach(::CreateFontIndirectW(pLogFont)); }
};

class CBitmap : public CGdiObjectT<HBITMAP> {
public:
    BOOL LoadBitmap(UINT nIDResource)
    {
        return Attach(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource)));
    }
    BOOL CreateCompatibleBitmap(const CDC* pDC, int nWidth, int nHeight)
    {
        return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
    }
    // A monochrome bitmap, as image list masks are.
    BOOL CreateMonochromeBitmap(int nWidth, int nHeight) { return Attach(::CreateBitmap(nWidth, nHeight, 1, 1, nullptr)); }
    int GetBitmap(BITMAP* pBitmap) const { return ::GetObjectW(m_hObject, sizeof(BITMAP), pBitmap); }
};

// The wait cursor for as long as the object lives.
class CWaitCursor {
public:
    CWaitCursor() : m_hPrevious(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    ~CWaitCursor() { ::SetCursor(m_hPrevious); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    HCURSOR m_hPrevious;
};

class CMenu {
public:
    CMenu() = default;
    ~CMenu() { DestroyMenu(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }

    BOOL LoadMenu(UINT nIDResource)
    {
        m_hMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
        return m_hMenu != nullptr;
    }
    BOOL DestroyMenu()
    {
        if (!m_hMenu)
            return FALSE;
        BOOL destroyed = ::DestroyMenu(m_hMenu);
        m_hMenu = nullptr;
        return destroyed;
    }
    // The menu now belongs to someone else (a window's menu bar goes with the window).
    HMENU Detach()
    {
        HMENU hMenu = m_hMenu;
        m_hMenu = nullptr;
        return hMenu;
    }
    HMENU GetSubMenu(int nPos) const { return ::GetSubMenu(m_hMenu, nPos); }
};
