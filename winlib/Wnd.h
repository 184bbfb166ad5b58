#pragma once
// CWnd: a window handle with a permanent handle map, subclassing of existing windows and
// message dispatch through each class's message map (see MessageMap.h).
#include "winlib/Geometry.h"
#include "winlib/MessageMap.h"
#include "winlib/String.h"
#include <windows.h>

// Sent by RepositionBars to each bar: the bar takes its band off the rectangle that is left.
#define WM_SIZEPARENT 0x0361
struct SIZEPARENTPARAMS {
    RECT rect;
    BOOL bStretch;
};

class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd();

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object bound to a window by Attach or SubclassWindow, or NULL.
    static CWnd* FromHandlePermanent(HWND hWnd);

    BOOL Attach(HWND hWnd);
    HWND Detach();
    // Routes an existing window's messages through this object's message map.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent) { return SubclassWindow(::GetDlgItem(pParent->m_hWnd, nID)); }
    BOOL DestroyWindow();
    // Creates a child window of the class and routes its messages through this object.
    BOOL Create(LPCWSTR lpszClassName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Lays out the control bars among the children with ids in the range, from the top of the client
    // area down, each stretched across its width (WM_SIZEPARENT).
    void RepositionBars(UINT nIDFirst, UINT nIDLast);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    HWND GetParent() const { return ::GetParent(m_hWnd); }
    HWND GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd)
    {
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, (GetStyle() & ~dwRemove) | dwAdd);
        return TRUE;
    }
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    void SetRedraw(BOOL bRedraw = TRUE) { SendMessage(WM_SETREDRAW, bRedraw); }
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void ClientToScreen(LPRECT rect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2); }
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    HWND SetFocus() { return ::SetFocus(m_hWnd); }
    HICON SetIcon(HICON hIcon, BOOL bBigIcon)
    {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
    }
    int MessageBox(LPCSTR text, LPCSTR caption, UINT type) const
    {
        return ::MessageBoxW(m_hWnd, ToWide(text).c_str(), ToWide(caption).c_str(), type);
    }

    // Offers a queued message to the windows from its target up to hWndStop before it is dispatched.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message map: each class's chain of handlers, ending in its base class's map.
    virtual BOOL ProcessMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual void PreSubclassWindow() {}
    // Called after the window is gone; self-deleting windows delete themselves here.
    virtual void PostNcDestroy() {}
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message now being handled.
    LRESULT Default();
    const MSG* GetCurrentMessage() const { return &m_currentMsg; }

    static LRESULT CALLBACK StandardWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Offers a message about a child control to that control's own object first.
    static BOOL ReflectToChild(HWND hWndChild, CWnd* parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    WNDPROC m_pfnSuper = nullptr;
    MSG m_currentMsg{};
};
