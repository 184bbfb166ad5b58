/*
 * Draws a topmost, input-less popup that shows one header column while it is being dragged.
 * Creating the object registers the window class once per module. CreateForItem then creates the
 * popup and attaches it to the object, so that painting goes through this class. Each paint takes
 * its colours, font, frame and item content from the header it was given, along with that header's
 * sort state.
 */
#include "flatheader/FHDragWnd.h"
#include "flatheader/FlatHeaderCtrl.h"
#include "flatheader/MemDC.h"
#include <stdexcept>

const wchar_t CFHDragWnd::kClassName[] = L"MFCFHDragWnd";

CFHDragWnd::CFHDragWnd()
{
    RegisterWindowClass();
}

void CFHDragWnd::RegisterWindowClass()
{
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSW existing{};
    // The class is found after the first registration, so each later object reuses it.
    if (::GetClassInfoW(instance, kClassName, &existing))
        return;
    WNDCLASSW wc{};
    // CS_SAVEBITS keeps the screen under the popup, so moving it need not repaint the windows
    // beneath.
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    if (!::RegisterClassW(&wc))
        throw std::runtime_error("cannot register the drag window's class");
}

BEGIN_MESSAGE_MAP(CFHDragWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CFHDragWnd::CreateForItem(CRect rect, CFlatHeaderCtrl* pHeader, int iItem)
{
    m_pHeader = pHeader;
    m_iItem = iItem;
    // With no owner and the disabled style, the popup never takes the mouse or the keyboard from
    // the header.
    HWND hWnd = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, nullptr, WS_POPUP | WS_DISABLED,
                                  rect.left, rect.top, rect.Width(), rect.Height(), nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    // Fails when creation fails, and only a subclassed window reaches this class's handlers.
    return hWnd && SubclassWindow(hWnd);
}

// Deleting the object while its window exists destroys the window from CWnd's destructor, where
// this override no longer runs: there is no second deletion.
void CFHDragWnd::PostNcDestroy()
{
    delete this;
}

void CFHDragWnd::OnPaint()
{
    CPaintDC dc(this);
    CMemDC memDC(&dc);
    PaintContent(&memDC);
}

BOOL CFHDragWnd::OnEraseBkgnd(HDC)
{
    // Nothing is erased, because PaintContent fills the whole client area itself.
    return TRUE;
}

void CFHDragWnd::PaintContent(CDC* pDC)
{
    CFlatHeaderCtrl& header = *m_pHeader;
    CRect rect;
    GetClientRect(rect);
    pDC->FillSolidRect(rect, header.m_crFace);
    header.PaintRaisedFrame(pDC, rect);
    // The pen current before painting is put back afterwards, along with the font.
    HPEN oldPen = static_cast<HPEN>(::GetCurrentObject(*pDC, OBJ_PEN));
    HFONT oldFont = pDC->SelectObject(header.GetFont());
    pDC->SetBkColor(header.m_crFace);
    pDC->SetTextColor(header.m_crText);
    const int margin = header.Scaled(header.m_cxMargin);
    rect.left += margin;
    rect.right -= margin;
    // Draws the header's stored pressed item, with the sort arrow only when this popup's column is
    // the sorted one.
    header.PaintItem(pDC, rect, header.m_pressedItem, header.m_iSortedColumn == m_iItem, header.m_bAscending);
    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldPen);
}
