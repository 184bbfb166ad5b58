#include "filelist/FileListCtrl.h"
#include "res/resource.h"
#include "winlib/DropFiles.h"
#include "winlib/Dpi.h"
#include "winlib/FilePath.h"
#include <shellapi.h>
#include <map>
#include <vector>

namespace {
// Batches of more files than this show the wait cursor.
const UINT kFilesAddedWithoutWaiting = 5;

const UINT kSmallIconLookUp = SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_SMALLICON;

bool FileExists(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(FileSystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A failed look-up under Wine can leave a stray value in the icon field: only a successful call's
// icon is taken. The shell keeps to MAX_PATH: an existing file with a longer path gets the icon of
// its type, looked up by its name alone.
bool LookUpSmallIcon(const std::string& path, SHFILEINFOW& info)
{
    const std::wstring widePath = ToWide(path);
    if (::SHGetFileInfoW(widePath.c_str(), 0, &info, sizeof info, kSmallIconLookUp) && info.hIcon)
        return true;
    if (widePath.size() < MAX_PATH || !FileExists(path))
        return false;
    const std::wstring name = widePath.substr(widePath.find_last_of(L"\\/") + 1);
    info = SHFILEINFOW{};
    return ::SHGetFileInfoW(name.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                            kSmallIconLookUp | SHGFI_USEFILEATTRIBUTES) &&
           info.hIcon;
}

std::vector<std::wstring> DroppedPaths(HDROP hDrop, UINT count)
{
    std::vector<std::wstring> paths;
    for (UINT item = 0; item < count; ++item)
        paths.push_back(DragQueryPath(hDrop, item));
    return paths;
}
} // namespace

// A row's image is the icon's own colour and mask bitmaps: the image ImageList_ReplaceIcon makes,
// without its copy of the whole icon first, which under Wine costs more than half the shell's look-up
// of the icon. Files of one type share an icon, the same image at the same index of the system's image
// list, whose bitmaps are then taken apart once for all their rows.
class CFileListCtrl::CIconBitmaps {
public:
    CIconBitmaps() = default;
    ~CIconBitmaps()
    {
        for (const auto& taken : m_bySystemIndex) {
            ::DeleteObject(taken.second.hbmColor);
            ::DeleteObject(taken.second.hbmMask);
        }
    }
    CIconBitmaps(const CIconBitmaps&) = delete;
    CIconBitmaps& operator=(const CIconBitmaps&) = delete;

    // An icon without colour bitmap (a monochrome one), whose bitmaps cannot be had, or of another size
    // than the list's, goes the system's way: every row must still get an image of its own at the
    // index it was given.
    void Append(CImageList& images, HICON icon, int systemIndex)
    {
        auto taken = m_bySystemIndex.find(systemIndex);
        if (taken == m_bySystemIndex.end()) {
            ICONINFO bitmaps{};
            if (!::GetIconInfo(icon, &bitmaps)) {
                images.Add(icon);
                return;
            }
            taken = m_bySystemIndex.emplace(systemIndex, bitmaps).first;
        }
        if (taken->second.hbmColor && HasImageSize(images, taken->second.hbmColor))
            images.Add(taken->second.hbmColor, taken->second.hbmMask);
        else
            images.Add(icon);
    }

private:
    static bool HasImageSize(const CImageList& images, HBITMAP bitmap)
    {
        BITMAP info{};
        int width = 0, height = 0;
        ::ImageList_GetIconSize(images, &width, &height);
        return ::GetObjectW(bitmap, sizeof info, &info) && info.bmWidth == width && info.bmHeight == height;
    }

    std::map<int, ICONINFO> m_bySystemIndex;
};

CFileListCtrl::~CFileListCtrl()
{
    delete m_pDragImage;
    StopAutoScroll();
}

BEGIN_MESSAGE_MAP(CFileListCtrl, CListCtrl)
    ON_WM_CONTEXTMENU()
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
    ON_MESSAGE(WM_VSCROLL, OnScroll)
    ON_MESSAGE(WM_HSCROLL, OnScroll)
    ON_WM_LBUTTONDOWN()
    ON_WM_DROPFILES()
    ON_WM_GETDLGCODE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
    ON_WM_TIMER()
    ON_WM_CAPTURECHANGED()
    ON_NOTIFY(HDN_ITEMCLICKW, 0, OnHeaderItemClick)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_WM_SIZE()
    ON_NOTIFY(HDN_ENDTRACKW, 0, OnColumnSizedByUser)
    ON_NOTIFY(HDN_DIVIDERDBLCLICKW, 0, OnColumnSizedByUser)
    ON_NOTIFY(HDN_ITEMCHANGEDW, 0, OnColumnWidthChanged)
END_MESSAGE_MAP()

// The list view's own header, child 0, becomes the flat header.
void CFileListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    m_headerCtrl.SubclassWindow(GetDlgItem(0));
    CreatePathTip();
}

UINT CFileListCtrl::ImageListFlagsForDepth(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 4: return ILC_COLOR4 | ILC_MASK;
    case 8: return ILC_COLOR8 | ILC_MASK;
    case 16: return ILC_COLOR16 | ILC_MASK;
    case 24: return ILC_COLOR24 | ILC_MASK;
    case 32: return ILC_COLOR32 | ILC_MASK;
    default: return ILC_COLOR | ILC_MASK;
    }
}

void CFileListCtrl::EnsureImageList()
{
    if (m_bImageListReady)
        return;
    int bitsPerPixel = 0;
    {
        CClientDC dc(this);
        if (!dc.m_hDC) {
            AfxMessageBox("can't get DC", MB_OK);
            return;
        }
        bitsPerPixel = dc.GetDeviceCaps(BITSPIXEL);
    }
    // The shell's small icons are of the system's small-icon size for the scale.
    const int size = GetSystemMetricForDpi(SM_CXSMICON, GetWindowDpi(m_hWnd));
    m_imageList.Create(size, size, ImageListFlagsForDepth(bitsPerPixel), 1, 2);
    SetImageList(m_imageList, LVSIL_SMALL);
    m_bImageListReady = true;
}

BOOL CFileListCtrl::AddFileRow(LPCSTR path)
{
    CIconBitmaps icons;
    return AddFileRow(path, icons);
}

BOOL CFileListCtrl::AddFileRow(LPCSTR path, CIconBitmaps& icons)
{
    SHFILEINFOW info{};
    if (!LookUpSmallIcon(path, info))
        return FALSE;
    int image = m_imageList.GetImageCount();
    icons.Append(m_imageList, info.hIcon, info.iIcon);
    std::wstring text = ToWide(path);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = GetItemCount();
    item.pszText = &text[0];
    item.iImage = image;
    InsertItem(&item);
    ::DestroyIcon(info.hIcon);
    return TRUE;
}

CFileListCtrl::CRowBatch::CRowBatch(CFileListCtrl& list, UINT nFiles) : m_list(list)
{
    if (nFiles > kFilesAddedWithoutWaiting)
        m_wait.emplace();
    m_list.SetRedraw(FALSE);
}

CFileListCtrl::CRowBatch::~CRowBatch()
{
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
}

void CFileListCtrl::AddFileRows(const std::vector<std::wstring>& paths)
{
    bool full = false;
    {
        CRowBatch batch(*this, static_cast<UINT>(paths.size()));
        CIconBitmaps icons;
        for (const std::wstring& path : paths) {
            full = GetItemCount() >= kMaxFiles;
            if (full)
                break;
            AddFileRow(FromWide(path), icons);
        }
    }
    // The batch has ended, so the user sees the new rows behind the messages.
    if (full)
        ShowFileLimitMessage();
}

void CFileListCtrl::ShowFileLimitMessage()
{
    AfxMessageBox("This version does not allow joining more than 500 files at once \n"
                  "Please join files in batches not exceeding 500 count.",
                  MB_OK);
}

// All or nothing: a drop that would take the list past its limit adds none of its items.
void CFileListCtrl::OnDropFiles(HDROP hDropInfo)
{
    EnsureImageList();
    UINT count = DragQueryFileCount(hDropInfo);
    if (count + GetItemCount() > kMaxFiles)
        ShowFileLimitMessage();
    else
        AddFileRows(DroppedPaths(hDropInfo, count));
    Default();
    ::DragFinish(hDropInfo);
}

int CFileListCtrl::HitTestCell(CPoint point, int* pColumn) const
{
    int result = HitTest(point);
    if (pColumn)
        *pColumn = 0;
    if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        return result;

    int last = GetTopIndex() + GetCountPerPage();
    if (last > GetItemCount() - 1)
        last = GetItemCount() - 1;
    for (int row = GetTopIndex(); row <= last; ++row) {
        CRect bounds;
        GetItemRect(row, bounds, LVIR_BOUNDS);
        if (!bounds.PtInRect(point))
            continue;
        int column = ColumnAtX(bounds, point.x);
        if (column >= 0) {
            if (pColumn)
                *pColumn = column;
            return row;
        }
    }
    return -1;
}

// Walks the columns in display order; a point on a border belongs to the column at its left.
int CFileListCtrl::ColumnAtX(const CRect& rowBounds, int x) const
{
    int columns = static_cast<int>(::SendMessageW(GetHeaderCtrl(), HDM_GETITEMCOUNT, 0, 0));
    if (columns <= 0)
        return -1;
    std::vector<int> order(columns);
    GetColumnOrderArray(order.data(), columns);
    int left = rowBounds.left;
    for (int column : order) {
        int width = GetColumnWidth(column);
        if (x >= left && x <= left + width)
            return column;
        left += width;
    }
    return -1;
}

void CFileListCtrl::OnLButtonDown(UINT, CPoint point)
{
    m_bReleaseEndsDrag = false;  // the last drag's release went to another window
    Default();
    int column = 0;
    int row = HitTestCell(point, &column);
    if (row < 0)
        return;
    bool focused = (GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) != 0;
    if (focused) {
        bool fullRowSelect = (GetExtendedStyle() & LVS_EX_FULLROWSELECT) != 0;
        if (!fullRowSelect || row == m_nLastClickItem) {
            if (GetStyle() & LVS_EDITLABELS)
                RequestCellEdit(row, column, ::GetDlgCtrlID(m_hWnd));
            return;
        }
        m_nLastClickItem = row;
    }
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CFileListCtrl::OnContextMenu(HWND, CPoint point)
{
    // A right click on a scroll bar or the border, and a request from the keyboard (-1, -1),
    // fall outside the client area.
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    if (!client.PtInRect(point)) {
        Default();
        return;
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_FILELIST_POPUP))
        return;
    // Nothing to play without a selected row.
    ::EnableMenuItem(menu.GetSubMenu(0), ID_PLAY, GetNextItem(-1, LVNI_SELECTED) >= 0 ? MF_ENABLED : MF_GRAYED);
    ::TrackPopupMenu(menu.GetSubMenu(0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
}

// The playback commands of the context menu belong to the dialog.
BOOL CFileListCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    if (id == ID_PLAY || id == ID_STOP || id == ID_PAUSE)
        ::SendMessageW(GetParent(), WM_COMMAND, id, 0);
    return CListCtrl::OnCommand(wParam, lParam);
}

LRESULT CFileListCtrl::OnScroll(WPARAM, LPARAM)
{
    if (::GetFocus() != m_hWnd)
        SetFocus();
    return Default();
}

// The list keeps Enter, Esc and the arrows for itself; Tab and Shift+Tab move on to the next or
// previous control, and Alt with a label's letter reaches that label's field.
UINT CFileListCtrl::OnGetDlgCode()
{
    const MSG* asked = reinterpret_cast<const MSG*>(GetCurrentMessage()->lParam);
    const bool leavesTheList = asked && ((asked->message == WM_KEYDOWN || asked->message == WM_CHAR) ? asked->wParam == VK_TAB
                                                                                                       : asked->message == WM_SYSCHAR);
    return static_cast<UINT>(Default()) | DLGC_WANTCHARS | (leavesTheList ? 0 : DLGC_WANTALLKEYS);
}
