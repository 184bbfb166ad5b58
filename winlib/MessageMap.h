#pragma once
// Message maps. A class declares DECLARE_MESSAGE_MAP() and writes, in its .cpp,
//
//     BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//         ON_WM_PAINT()
//         ON_COMMAND(ID_SOMETHING, OnSomething)
//     END_MESSAGE_MAP()
//
// which expands to one function, ProcessMessageMap, made of plain if blocks that a debugger can
// step through. An entry that matches calls its handler and reports the message handled; a message
// that no entry takes goes on to the base class's map and finally to the window's default processing.
// The comment above each entry gives the handler's signature.
#include <windows.h>

// Notifications a parent hands back to the child control that sent them arrive under this offset.
#define WM_REFLECT_BASE 0xBC00

namespace winlib {
// Menu items and accelerators (code 0 or 1 without a control) and button clicks count as commands.
inline bool IsCommand(WPARAM wParam, LPARAM lParam, UINT id)
{
    UINT code = lParam ? HIWORD(wParam) : 0;
    return code == 0 && LOWORD(wParam) == id;
}
// A control's notification of the code, from one control or from one in a range of ids.
inline bool IsControlCode(WPARAM wParam, LPARAM lParam, UINT code, UINT firstId, UINT lastId)
{
    return lParam && HIWORD(wParam) == code && LOWORD(wParam) >= firstId && LOWORD(wParam) <= lastId;
}
inline bool IsNotify(LPARAM lParam, UINT code, UINT_PTR id)
{
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    return hdr->code == code && hdr->idFrom == id;
}
}

#define DECLARE_MESSAGE_MAP() \
protected: \
    BOOL ProcessMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    BOOL theClass::ProcessMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) \
    { \
        using ThisBase = baseClass;

#define END_MESSAGE_MAP() \
        return ThisBase::ProcessMessageMap(message, wParam, lParam, pResult); \
    }

// LRESULT fn(WPARAM wParam, LPARAM lParam)
#define ON_MESSAGE(msg, fn) \
    if (message == (msg)) { *pResult = fn(wParam, lParam); return TRUE; }

// void fn()
#define ON_COMMAND(id, fn) \
    if (message == WM_COMMAND && winlib::IsCommand(wParam, lParam, (id))) { fn(); *pResult = 0; return TRUE; }

// void fn(): a control's notification by WM_COMMAND (EN_CHANGE, CBN_SELCHANGE...)
#define ON_CONTROL(notifyCode, id, fn) \
    if (message == WM_COMMAND && winlib::IsControlCode(wParam, lParam, (notifyCode), (id), (id))) { \
        fn(); *pResult = 0; return TRUE; }

// void fn(UINT nID): the same from any control of the range of ids
#define ON_CONTROL_RANGE(notifyCode, firstId, lastId, fn) \
    if (message == WM_COMMAND && winlib::IsControlCode(wParam, lParam, (notifyCode), (firstId), (lastId))) { \
        fn(LOWORD(wParam)); *pResult = 0; return TRUE; }

// void fn(NMHDR* pNMHDR, LRESULT* pResult)
#define ON_NOTIFY(notifyCode, id, fn) \
    if (message == WM_NOTIFY && winlib::IsNotify(lParam, (notifyCode), (id))) { \
        *pResult = 0; fn(reinterpret_cast<NMHDR*>(lParam), pResult); return TRUE; }

// void fn(NMHDR* pNMHDR, LRESULT* pResult): a notification this control sent to its parent
#define ON_NOTIFY_REFLECT(notifyCode, fn) \
    if (message == WM_REFLECT_BASE + WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == (notifyCode)) { \
        *pResult = 0; fn(reinterpret_cast<NMHDR*>(lParam), pResult); return TRUE; }

// HBRUSH CtlColor(HDC hDC, UINT nCtlColor): this static control's colours, asked of its parent; no
// brush leaves the parent's colouring
#define ON_WM_CTLCOLOR_REFLECT() \
    if (message == WM_REFLECT_BASE + WM_CTLCOLORSTATIC) { \
        HBRUSH brush = CtlColor(reinterpret_cast<HDC>(wParam), CTLCOLOR_STATIC); \
        if (brush) { *pResult = reinterpret_cast<LRESULT>(brush); return TRUE; } }

// void OnClose()
#define ON_WM_CLOSE() \
    if (message == WM_CLOSE) { OnClose(); *pResult = 0; return TRUE; }

// void OnPaint()
#define ON_WM_PAINT() \
    if (message == WM_PAINT) { OnPaint(); *pResult = 0; return TRUE; }

// HCURSOR OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON() \
    if (message == WM_QUERYDRAGICON) { *pResult = reinterpret_cast<LRESULT>(OnQueryDragIcon()); return TRUE; }

// void OnContextMenu(HWND hWnd, CPoint point)
#define ON_WM_CONTEXTMENU() \
    if (message == WM_CONTEXTMENU) { \
        OnContextMenu(reinterpret_cast<HWND>(wParam), CPoint(lParam)); *pResult = 0; return TRUE; }

// void OnLButtonDown(UINT nFlags, CPoint point)
#define ON_WM_LBUTTONDOWN() \
    if (message == WM_LBUTTONDOWN) { OnLButtonDown(static_cast<UINT>(wParam), CPoint(lParam)); *pResult = 0; return TRUE; }

// void OnLButtonUp(UINT nFlags, CPoint point)
#define ON_WM_LBUTTONUP() \
    if (message == WM_LBUTTONUP) { OnLButtonUp(static_cast<UINT>(wParam), CPoint(lParam)); *pResult = 0; return TRUE; }

// void OnLButtonDblClk(UINT nFlags, CPoint point)
#define ON_WM_LBUTTONDBLCLK() \
    if (message == WM_LBUTTONDBLCLK) { OnLButtonDblClk(static_cast<UINT>(wParam), CPoint(lParam)); *pResult = 0; return TRUE; }

// void OnMouseMove(UINT nFlags, CPoint point)
#define ON_WM_MOUSEMOVE() \
    if (message == WM_MOUSEMOVE) { OnMouseMove(static_cast<UINT>(wParam), CPoint(lParam)); *pResult = 0; return TRUE; }

// LRESULT OnNcHitTest(CPoint point): point in screen coordinates
#define ON_WM_NCHITTEST() \
    if (message == WM_NCHITTEST) { *pResult = OnNcHitTest(CPoint(lParam)); return TRUE; }

// BOOL OnSetCursor(HWND hWnd, UINT nHitTest, UINT message)
#define ON_WM_SETCURSOR() \
    if (message == WM_SETCURSOR) { \
        *pResult = OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE; }

// BOOL OnEraseBkgnd(HDC hDC)
#define ON_WM_ERASEBKGND() \
    if (message == WM_ERASEBKGND) { *pResult = OnEraseBkgnd(reinterpret_cast<HDC>(wParam)); return TRUE; }

// void OnSysColorChange()
#define ON_WM_SYSCOLORCHANGE() \
    if (message == WM_SYSCOLORCHANGE) { OnSysColorChange(); *pResult = 0; return TRUE; }

// void OnCaptureChanged(HWND hWndGainingCapture)
#define ON_WM_CAPTURECHANGED() \
    if (message == WM_CAPTURECHANGED) { OnCaptureChanged(reinterpret_cast<HWND>(lParam)); *pResult = 0; return TRUE; }

// void OnTimer(UINT_PTR nIDEvent)
#define ON_WM_TIMER() \
    if (message == WM_TIMER) { OnTimer(static_cast<UINT_PTR>(wParam)); *pResult = 0; return TRUE; }

// void OnKillFocus(HWND hWndNew)
#define ON_WM_KILLFOCUS() \
    if (message == WM_KILLFOCUS) { OnKillFocus(reinterpret_cast<HWND>(wParam)); *pResult = 0; return TRUE; }

// void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
#define ON_WM_CHAR() \
    if (message == WM_CHAR) { \
        OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); *pResult = 0; return TRUE; }

// UINT OnGetDlgCode()
#define ON_WM_GETDLGCODE() \
    if (message == WM_GETDLGCODE) { *pResult = OnGetDlgCode(); return TRUE; }

// void OnSize(UINT nType, int cx, int cy): the new client size
#define ON_WM_SIZE() \
    if (message == WM_SIZE) { \
        OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); *pResult = 0; return TRUE; }

// void OnGetMinMaxInfo(MINMAXINFO* lpMMI)
#define ON_WM_GETMINMAXINFO() \
    if (message == WM_GETMINMAXINFO) { OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); *pResult = 0; return TRUE; }

// void OnDropFiles(HDROP hDropInfo)
#define ON_WM_DROPFILES() \
    if (message == WM_DROPFILES) { OnDropFiles(reinterpret_cast<HDROP>(wParam)); *pResult = 0; return TRUE; }
