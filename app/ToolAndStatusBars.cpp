#include "app/MainDlg.h"
#include "res/resource.h"

namespace {
const int kStatusBarHeight = 25;
const COLORREF kTransparent = RGB(255, 0, 255);
const int kPicture = 24;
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

void CMainDlg::CreateToolBar()
{
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT,
                            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                            AFX_IDW_TOOLBAR))
        return;
    if (!m_toolBar.LoadToolBarWithLabels(MAKEINTRESOURCEW(IDR_TOOLBAR)))
        return;
    m_toolBar.ShowWindow(SW_SHOW);
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST);

    // The pictures drawn by the toolbar replace the resource's plain strip.
    HIMAGELIST strip = m_toolBar.SetImageList(LoadToolPictures(m_toolImages, IDB_TOOLBAR));
    if (strip)
        ::ImageList_Destroy(strip);
    m_toolBar.SetHotImageList(LoadToolPictures(m_toolHotImages, IDB_TOOLBAR_HOT));
}

HIMAGELIST CMainDlg::LoadToolPictures(CImageList& pictures, UINT bitmapId)
{
    CBitmap bitmap;
    bitmap.LoadBitmap(bitmapId);
    pictures.Create(kPicture, kPicture, ILC_COLORDDB | ILC_MASK, 16, 1);
    pictures.Add(bitmap, kTransparent);
    return pictures;
}
