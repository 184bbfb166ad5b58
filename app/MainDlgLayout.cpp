// The main window as it is resized: it starts at its template's size with every control where the
// template puts it and cannot be made smaller. What it gains goes to the list (both ways) and the
// tag fields (in width only): two thirds of the width to the list, one to the fields; the group box
// follows both, the separator line, the toolbar and the status bar span the width.
#include "app/MainDlg.h"
#include "res/resource.h"
#include <algorithm>

namespace {
const int kListShare = 2, kShares = 3;

// How a control's edges move with what the window gains in width (dx) and height (dy).
enum class Anchor { List, Line, GroupBox, Field, Label };

bool IsOfClass(HWND control, const wchar_t* name)
{
    wchar_t cls[16] = L"";
    ::GetClassNameW(control, cls, 16);
    return !lstrcmpiW(cls, name);
}

Anchor AnchorOf(HWND control)
{
    const LONG style = ::GetWindowLongW(control, GWL_STYLE);
    if (::GetDlgCtrlID(control) == IDC_FILELIST)
        return Anchor::List;
    if (IsOfClass(control, L"Edit") || IsOfClass(control, L"ComboBox"))
        return Anchor::Field;
    if (IsOfClass(control, L"Static") && (style & SS_TYPEMASK) == SS_ETCHEDHORZ)
        return Anchor::Line;
    if (IsOfClass(control, L"Button") && (style & BS_TYPEMASK) == BS_GROUPBOX)
        return Anchor::GroupBox;
    return Anchor::Label;
}

CRect Moved(CRect rect, Anchor anchor, int dx, int dy)
{
    const int listDx = dx * kListShare / kShares;
    switch (anchor) {
    case Anchor::List:
        rect.right += listDx;
        rect.bottom += dy;
        break;
    case Anchor::Line:
        rect.right += dx;
        break;
    case Anchor::GroupBox:
        rect.left += listDx;
        rect.right += dx;
        rect.bottom += dy;
        break;
    case Anchor::Field:
        rect.left += listDx;
        rect.right += dx;
        break;
    case Anchor::Label:
        rect.left += listDx;
        rect.right += listDx;
        break;
    }
    return rect;
}

CRect ScaledRect(const CRect& rect, UINT dpi, UINT from)
{
    const auto scale = [&](LONG value) { return ::MulDiv(value, static_cast<int>(dpi), static_cast<int>(from)); };
    return CRect(scale(rect.left), scale(rect.top), scale(rect.right), scale(rect.bottom));
}
}

// Taken once the window has its menu bar and bars: the client area and the controls as the template
// places them, at the window's scale then. A combo box's height is that of its open list.
void CMainDlg::RecordTemplateLayout()
{
    m_layout.clear();
    m_nLayoutDpi = m_nDpi;
    GetClientRect(m_templateClient);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == m_toolBar.m_hWnd || child == m_statusBar.m_hWnd)
            continue;
        CRect rect;
        if (IsOfClass(child, L"ComboBox"))
            ::SendMessageW(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
        else
            ::GetWindowRect(child, rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        m_layout.push_back({child, rect});
    }
}

void CMainDlg::OnSize(UINT nType, int cx, int cy)
{
    Default();
    if (nType != SIZE_MINIMIZED && !m_layout.empty())
        LayOutControls(cx, cy);
}

// All controls move in one step, each painted once at its new place. A group box paints only its
// frame: the place where its earlier frames stood, now inside it, is painted anew with what it holds.
void CMainDlg::LayOutControls(int cx, int cy)
{
    const CRect client = ScaledRect(m_templateClient, m_nDpi, m_nLayoutDpi);
    const int dx = std::max(0, cx - client.Width()), dy = std::max(0, cy - client.Height());
    HDWP positions = ::BeginDeferWindowPos(static_cast<int>(m_layout.size()));
    CRect repainted;
    for (const TemplatePlace& place : m_layout) {
        const Anchor anchor = AnchorOf(place.hWnd);
        const CRect rect = Moved(ScaledRect(place.rect, m_nDpi, m_nLayoutDpi), anchor, dx, dy);
        if (anchor == Anchor::GroupBox)
            repainted = rect;
        if (positions)
            positions = ::DeferWindowPos(positions, place.hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (positions)
        ::EndDeferWindowPos(positions);
    ::RedrawWindow(m_hWnd, repainted, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST);
    SpanStatusBar();
}

// The status bar places itself along the bottom edge when told of the new size; its one part spans
// the window's width, its text drawn anew across it.
void CMainDlg::SpanStatusBar()
{
    if (!m_statusBar.m_hWnd)
        return;
    m_statusBar.SendMessage(WM_SIZE);
    CRect window;
    GetWindowRect(window);
    m_statusParts[0] = window.Width();
    m_statusBar.SetParts(static_cast<int>(m_statusParts.size()), m_statusParts.data());
    m_statusBar.Invalidate();
}

// No smaller than the template's client area at the window's scale, with the window's frame, caption
// and menu bar around it.
void CMainDlg::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    Default();
    if (m_layout.empty())
        return;
    CRect window, client;
    GetWindowRect(window);
    GetClientRect(client);
    const CRect smallest = ScaledRect(m_templateClient, m_nDpi, m_nLayoutDpi);
    lpMMI->ptMinTrackSize.x = smallest.Width() + window.Width() - client.Width();
    lpMMI->ptMinTrackSize.y = smallest.Height() + window.Height() - client.Height();
}
