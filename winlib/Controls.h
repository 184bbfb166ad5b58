/*
 * Wraps the header, list view, combo box, edit and status bar controls as CWnd subclasses whose
 * calls go straight to SendMessage on the control's window, with the reply cast to the framework's
 * type. Narrow text arguments are turned into UTF-16 with ToWide for the W form of a message, and
 * texts read back pass through FromWide. The wrappers add no state beyond the CWnd's window
 * handle, so every call needs the control's window to exist, created or subclassed by the caller.
 * A few methods build the message's structure from their arguments, and one loops until a text
 * fits.
 */
#pragma once
// Thin wrappers over the standard and common controls: each method is one message.
#include "winlib/Wnd.h"
#include <commctrl.h>

class CHeaderCtrl : public CWnd {
public:
    int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
    // HDM_INSERTITEMW puts the new item before position nPos and returns its index, or -1 on
    // failure.
    int InsertItem(int nPos, const HDITEMW* phdi)
    {
        return static_cast<int>(SendMessage(HDM_INSERTITEMW, nPos, reinterpret_cast<LPARAM>(phdi)));
    }
    BOOL DeleteItem(int nPos) { return static_cast<BOOL>(SendMessage(HDM_DELETEITEM, nPos)); }
    BOOL GetItem(int nPos, HDITEMW* pHeaderItem) const
    {
        return static_cast<BOOL>(SendMessage(HDM_GETITEMW, nPos, reinterpret_cast<LPARAM>(pHeaderItem)));
    }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect)));
    }
    // After columns are dragged, display order and item index differ; this maps a display position
    // to the item's index.
    int OrderToIndex(int nOrder) const { return static_cast<int>(SendMessage(HDM_ORDERTOINDEX, nOrder)); }
    HIMAGELIST GetImageList() const { return reinterpret_cast<HIMAGELIST>(SendMessage(HDM_GETIMAGELIST)); }
    int HitTest(HDHITTESTINFO* pHeaderHitTestInfo) const
    {
        return static_cast<int>(SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(pHeaderHitTestInfo)));
    }
    BOOL GetOrderArray(int* piArray, int iCount) const
    {
        return static_cast<BOOL>(SendMessage(HDM_GETORDERARRAY, iCount, reinterpret_cast<LPARAM>(piArray)));
    }
    BOOL SetOrderArray(int iCount, const int* piArray)
    {
        return static_cast<BOOL>(SendMessage(HDM_SETORDERARRAY, iCount, reinterpret_cast<LPARAM>(piArray)));
    }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
    // Paints an item with HDF_OWNERDRAW; a header with such items overrides it.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
};

class CListCtrl : public CWnd {
public:
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // Returns the index the list view gave the new item, or -1 if it was not inserted.
    int InsertItem(const LVITEMW* pItem) { return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, nItem)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    // The flags go in the low word of lParam; a start of -1 searches from before the first item,
    // so it finds the first match.
    int GetNextItem(int nItem, int nFlags) const { return static_cast<int>(SendMessage(LVM_GETNEXTITEM, nItem, MAKELPARAM(nFlags, 0))); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
    HIMAGELIST SetImageList(HIMAGELIST hImageList, int nImageListType)
    {
        return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, nImageListType, reinterpret_cast<LPARAM>(hImageList)));
    }
    HIMAGELIST GetImageList(int nImageListType) const { return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, nImageListType)); }
    // The heading is copied into a local wide string and pszText points into it; the pointer only
    // has to live until the synchronous SendMessage returns.
    int InsertColumn(int nCol, LPCSTR heading, int nFormat, int nWidth)
    {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        column.fmt = nFormat;
        column.cx = nWidth;
        std::wstring text = ToWide(heading);
        column.pszText = &text[0];
        return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, nCol, reinterpret_cast<LPARAM>(&column)));
    }
    int GetColumnWidth(int nCol) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, nCol)); }
    BOOL SetColumnWidth(int nCol, int cx) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, nCol, MAKELPARAM(cx, 0))); }
    BOOL GetColumnOrderArray(int* piArray, int nCount) const
    {
        return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNORDERARRAY, nCount, reinterpret_cast<LPARAM>(piArray)));
    }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // With wParam 0 the mask covers every bit, so all extended styles are replaced by dwNewStyle;
    // the old styles are returned.
    DWORD SetExtendedStyle(DWORD dwNewStyle) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle)); }
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
    {
        // LVM_GETITEMRECT reads which part of the row to measure (LVIR_BOUNDS and the like) from
        // the rect's left field, so nCode must be stored there before sending.
        lpRect->left = nCode;
        return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(lpRect)));
    }
    BOOL SetItemState(int nItem, UINT nState, UINT nMask)
    {
        // Only the bits named in stateMask change; the other state bits of the item are left as
        // they were.
        LVITEMW item{};
        item.state = nState;
        item.stateMask = nMask;
        return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, nItem, reinterpret_cast<LPARAM>(&item)));
    }
    UINT GetItemState(int nItem, UINT nMask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, nItem, nMask)); }
    // The whole text, however long: the buffer grows while the list view fills it.
    CString GetItemText(int nItem, int nSubItem) const
    {
        // Starts at 256 units; the message returns the characters copied without the terminator,
        // so a cut text comes back as cchTextMax - 1.
        std::wstring buffer(256, L'\0');
        for (;;) {
            LVITEMW item{};
            item.iSubItem = nSubItem;
            item.pszText = &buffer[0];
            item.cchTextMax = static_cast<int>(buffer.size());
            int copied = static_cast<int>(SendMessage(LVM_GETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(&item)));
            // Example: a 300-character text copies 255 into 256 units, 255 + 1 is not below 256,
            // so the buffer doubles; then 300 are copied, 301 < 512, and the loop returns. A text
            // of exactly 255 characters also takes one extra round.
            if (copied + 1 < item.cchTextMax) {
                // Dropping the trailing nulls keeps them out of the string FromWide builds.
                buffer.resize(copied);
                return FromWide(buffer);
            }
            buffer.assign(buffer.size() * 2, L'\0');
        }
    }
    BOOL GetItem(LVITEMW* pItem) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItem(const LVITEMW* pItem) { return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText)
    {
        LVITEMW item{};
        item.iSubItem = nSubItem;
        std::wstring text = ToWide(lpszText);
        item.pszText = &text[0];
        return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(&item)));
    }
    int HitTest(CPoint point) const
    {
        LVHITTESTINFO info{};
        info.pt = point;
        // Returns the item under the point, in the list's client coordinates, or -1; the hit flags
        // are not passed back.
        return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    }
    HWND GetHeaderCtrl() const { return reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)); }
    BOOL EnsureVisible(int nItem, BOOL bPartialOK) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, nItem, bPartialOK)); }
    BOOL Scroll(int dx, int dy) { return static_cast<BOOL>(SendMessage(LVM_SCROLL, dx, dy)); }
    BOOL GetColumn(int nCol, LVCOLUMNW* pColumn) const
    {
        return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNW, nCol, reinterpret_cast<LPARAM>(pColumn)));
    }
    // A new image list of the row as the list view draws it, owned by the caller; NULL on failure.
    HIMAGELIST CreateDragImage(int nItem, LPPOINT lpPoint)
    {
        return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_CREATEDRAGIMAGE, nItem, reinterpret_cast<LPARAM>(lpPoint)));
    }
};

class CComboBox : public CWnd {
public:
    int AddString(LPCSTR text)
    {
        // The wide temporary lives to the end of the full expression, which outlasts the
        // synchronous SendMessage; the combo box keeps its own copy.
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(text).c_str())));
    }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    // CB_ERR (-1) when nothing is selected; SetCurSel with -1 clears the selection.
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, nSelect)); }
};

class CEdit : public CWnd {
public:
    // The limit counts UTF-16 units, the same units the edit control's text uses.
    void LimitText(int nChars) { SendMessage(EM_LIMITTEXT, nChars); }
    void SetSel(int nStartChar, int nEndChar) { SendMessage(EM_SETSEL, nStartChar, nEndChar); }
};

class CStatic : public CWnd {};

class CStatusBarCtrl : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        // The window comes from the common controls' status bar class, with the style, rectangle,
        // parent and id passed through.
        return CWnd::Create(STATUSCLASSNAMEW, dwStyle, rect, pParentWnd, nID);
    }
    // pWidths holds nParts right edges in client coordinates; a last edge of -1 runs that part to
    // the window's right side.
    BOOL SetParts(int nParts, const int* pWidths)
    {
        return static_cast<BOOL>(SendMessage(SB_SETPARTS, nParts, reinterpret_cast<LPARAM>(pWidths)));
    }
    BOOL SetText(LPCSTR lpszText, int nPane, int nType)
    {
        // The pane index sits in the low byte of wParam and the drawing type (such as
        // SBT_NOBORDERS) in the high byte, so the two are OR'd together.
        return static_cast<BOOL>(SendMessage(SB_SETTEXTW, nPane | nType, reinterpret_cast<LPARAM>(ToWide(lpszText).c_str())));
    }
};
