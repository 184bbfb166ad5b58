/*
 * Binds window handles to CWnd objects in one map and routes each bound window's messages through
 * StandardWndProc into the object's virtual WindowProc. SubclassWindow swaps in that procedure and
 * keeps the old one, which DefWindowProc calls for unhandled messages; Detach puts it back.
 * Commands go to the message map, while notifications and static colour requests are first offered
 * to the sending child's own map.
 */
#include "winlib/Wnd.h"
#include <map>

namespace {
// Every window bound to an object; the program has one user-interface thread.
std::map<HWND, CWnd*>& HandleMap()
{
    // Built on first use, so it exists before any window is bound.
    static std::map<HWND, CWnd*> map;
    return map;
}
}

CWnd::~CWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    auto found = HandleMap().find(hWnd);
    return found == HandleMap().end() ? nullptr : found->second;
}

BOOL CWnd::Attach(HWND hWnd)
{
    // Refuses a null handle, an object already bound, or a handle bound to another object, so each
    // handle maps to at most one object.
    if (!hWnd || m_hWnd || FromHandlePermanent(hWnd))
        return FALSE;
    m_hWnd = hWnd;
    HandleMap()[hWnd] = this;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd) {
        // The old procedure is put back only while the window still exists; during WM_NCDESTROY it
        // still does.
        if (m_pfnSuper && ::IsWindow(hWnd))
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        HandleMap().erase(hWnd);
    }
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    // Runs while the original procedure still receives the window's messages; the swap follows,
    // and the procedure it returns is the one DefWindowProc calls.
    PreSubclassWindow();
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StandardWndProc)));
    return TRUE;
}

BOOL CWnd::Create(LPCWSTR lpszClassName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The parent's handle is read, so pParentWnd must not be null; the menu argument carries the
    // child id.
    HWND hWnd = ::CreateWindowExW(0, lpszClassName, L"", dwStyle, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, pParentWnd->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)),
                                  ::GetModuleHandleW(nullptr), nullptr);
    return hWnd && SubclassWindow(hWnd);
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast)
{
    SIZEPARENTPARAMS layout{};
    ::GetClientRect(m_hWnd, &layout.rect);
    layout.bStretch = TRUE;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
        // Both ends of the range count; bars are visited in the children's z-order, and each takes
        // its band off the top of layout.rect, so a bar 28 pixels high moves the top from 0 to 28
        // for the next one.
        if (id >= nIDFirst && id <= nIDLast)
            ::SendMessageW(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

LRESULT CALLBACK CWnd::StandardWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = FromHandlePermanent(hWnd);
    if (!wnd)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    // A message sent while another is being handled arrives here nested, so the outer message is
    // saved and restored afterwards, keeping Default aimed at it.
    MSG previous = wnd->m_currentMsg;
    wnd->m_currentMsg = MSG{hWnd, message, wParam, lParam, 0, {0, 0}};
    LRESULT result = 0;
    try {
        result = wnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        // No exception may unwind through the system's code.
    }
    // A window that deleted itself on the way (PostNcDestroy) is no longer in the map: not touched.
    if (FromHandlePermanent(hWnd) == wnd)
        wnd->m_currentMsg = previous;
    if (message == WM_NCDESTROY) {
        // Detach comes first, putting back the original procedure and dropping the map entry,
        // because PostNcDestroy may delete the object; result is a local, so returning it touches
        // nothing.
        wnd->Detach();
        wnd->PostNcDestroy();
    }
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    BOOL handled = FALSE;
    if (message == WM_COMMAND)
        handled = OnCommand(wParam, lParam);
    else if (message == WM_NOTIFY)
        handled = OnNotify(wParam, lParam, &result);
    else if (message == WM_CTLCOLORSTATIC)
        handled = ReflectToChild(reinterpret_cast<HWND>(lParam), this, message, wParam, lParam, &result) ||
                  ProcessMessageMap(message, wParam, lParam, &result);
    else
        handled = ProcessMessageMap(message, wParam, lParam, &result);
    // An unhandled message goes to the window's original procedure, or to DefWindowProcW for a
    // window that was never subclassed.
    return handled ? result : DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::ProcessMessageMap(UINT, WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    return ProcessMessageMap(WM_COMMAND, wParam, lParam, &result);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (ReflectToChild(reinterpret_cast<NMHDR*>(lParam)->hwndFrom, this, WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    return ProcessMessageMap(WM_NOTIFY, wParam, lParam, pResult);
}

// The control that sent a notification, or asks its parent for colours, gets the first chance to
// handle it itself.
BOOL CWnd::ReflectToChild(HWND hWndChild, CWnd* parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CWnd* child = FromHandlePermanent(hWndChild);
    // A window is never offered its own message as a reflected one; the child sees it as
    // WM_REFLECT_BASE plus the message.
    if (!child || child == parent)
        return FALSE;
    return child->ProcessMessageMap(WM_REFLECT_BASE + message, wParam, lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    // Windows with no object are passed over; hWndStop itself is still offered the message before
    // the walk ends.
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* wnd = FromHandlePermanent(hWnd);
        if (wnd && wnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Meaningful only while a message is being handled; outside a handler m_currentMsg holds
    // whatever was last restored.
    return DefWindowProc(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam);
}
