#include "app/MainDlg.h"
#include "res/resource.h"
#include "winlib/Dpi.h"

namespace {
const int kStatusBarHeight = 25;
const COLORREF kTransparent = RGB(255, 0, 255);
const int kPicture = 24;

// The toolbar's pictures as drawn for each display scale: 100 %, 125-133 %, 150 % and 200 %.
struct DrawnPictures {
    int size;
    UINT normal, hot;
};
const DrawnPictures kDrawnPictures[] = {{24, IDB_TOOLBAR, IDB_TOOLBAR_HOT},
                                        {32, IDB_TOOLBAR_32, IDB_TOOLBAR_HOT_32},
                                        {36, IDB_TOOLBAR_36, IDB_TOOLBAR_HOT_36},
                                        {48, IDB_TOOLBAR_48, IDB_TOOLBAR_HOT_48}};

// The drawing nearest to the size, not smaller, so that it is only ever scaled down; the largest
// above 200 %.
const DrawnPictures& PicturesFor(int size)
{
    for (const DrawnPictures& drawn : kDrawnPictures)
        if (drawn.size >= size)
            return drawn;
    return kDrawnPictures[std::size(kDrawnPictures) - 1];
}
}

void CMainDlg::CreateStatusBar()
{
    // The status bar places itself along the bottom edge; the rectangle is only where it starts.
    CRect rect;
    GetWindowRect(rect);
    rect.top = rect.bottom - kStatusBarHeight;
    m_statusBar.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | CCS_BOTTOM, rect, this, IDC_STATUSBAR);

    GetWindowRect(rect);
    m_statusParts[0] = rect.Width();
    m_statusBar.SetParts(static_cast<int>(m_statusParts.size()), m_statusParts.data());
    CString text;
    text.LoadString(IDS_TOOLBAR_MESSAGE);
    if (m_statusBar.m_hWnd)
        m_statusBar.SetText(text, 0, 0);
}

void CMainDlg::ShowStatusHint()
{
    if (m_statusBar.m_hWnd)
        m_statusBar.SetText("Drag and drop MP3 files from Windows Explorer or click Add Files button", 0, 0);
}

// The pictures drawn by the program replace the resource's plain strip, at the window's scale.
void CMainDlg::CreateToolBar()
{
    const int size = ScaleToDpi(kPicture, m_nDpi);
    const DrawnPictures& drawn = PicturesFor(size);
    LoadToolPictures(m_toolImages, drawn.normal, drawn.size, size);
    LoadToolPictures(m_toolHotImages, drawn.hot, drawn.size, size);
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT,
                            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                            AFX_IDW_TOOLBAR))
        return;
    if (!m_toolBar.LoadToolBarWithLabels(MAKEINTRESOURCEW(IDR_TOOLBAR), m_toolImages, m_toolHotImages))
        return;
    m_toolBar.ShowWindow(SW_SHOW);
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST);
}

void CMainDlg::LoadToolPictures(CImageList& pictures, UINT bitmapId, int drawnSize, int size)
{
    CBitmap bitmap;
    bitmap.LoadBitmap(bitmapId);
    pictures.DeleteImageList();
    pictures.Create(size, size, ILC_COLORDDB | ILC_MASK, 16, 1);
    if (drawnSize == size) {
        pictures.Add(bitmap, kTransparent);
        return;
    }
    CImageList drawn;
    drawn.Create(drawnSize, drawnSize, ILC_COLORDDB | ILC_MASK, 16, 1);
    drawn.Add(bitmap, kTransparent);
    AddScaledDown(drawn, drawnSize, pictures, size);
}

// Scaled down with the halftone filter over the button face, so that no pixel of the transparent
// colour blends into an edge; the mask apart, without filtering.
void CMainDlg::AddScaledDown(CImageList& drawn, int drawnSize, CImageList& pictures, int size)
{
    const int count = drawn.GetImageCount();
    CClientDC screen(this);
    CDC source, target;
    source.CreateCompatibleDC(&screen);
    target.CreateCompatibleDC(&screen);
    CBitmap onFace, colour, drawnMask, mask;
    onFace.CreateCompatibleBitmap(&screen, drawnSize * count, drawnSize);
    colour.CreateCompatibleBitmap(&screen, size * count, size);
    drawnMask.CreateMonochromeBitmap(drawnSize * count, drawnSize);
    mask.CreateMonochromeBitmap(size * count, size);
    const struct {
        CBitmap& from;
        CBitmap& to;
        COLORREF background;
        UINT style;
        int mode;
    } layers[] = {{onFace, colour, ::GetSysColor(COLOR_BTNFACE), ILD_NORMAL, HALFTONE},
                  {drawnMask, mask, RGB(255, 255, 255), ILD_MASK, COLORONCOLOR}};
    for (const auto& layer : layers) {
        HGDIOBJ oldSource = source.SelectObject(layer.from.m_hObject);
        HGDIOBJ oldTarget = target.SelectObject(layer.to.m_hObject);
        source.FillSolidRect(0, 0, drawnSize * count, drawnSize, layer.background);
        target.SetStretchBltMode(layer.mode);
        for (int image = 0; image < count; ++image) {
            drawn.DrawEx(&source, image, CPoint(image * drawnSize, 0), SIZE{drawnSize, drawnSize}, CLR_NONE, CLR_NONE,
                         layer.style);
            target.StretchBlt(image * size, 0, size, size, &source, image * drawnSize, 0, drawnSize, drawnSize, SRCCOPY);
        }
        source.SelectObject(oldSource);
        target.SelectObject(oldTarget);
    }
    pictures.Add(colour, mask);
}
