#pragma once
// The list of files to edit: one row per file, its full path and its small shell icon.
#include "flatheader/FlatHeaderCtrl.h"
#include "winlib/Arrays.h"
#include "winlib/Controls.h"
#include "winlib/Gdi.h"
#include <optional>
#include <string>
#include <vector>

class CInPlaceEdit;

// Compares two UTF-8 texts byte by byte, as unsigned values: the order of their code points.
int CompareUtf8Text(LPCSTR a, LPCSTR b);

class CFileListCtrl : public CListCtrl {
public:
    CFileListCtrl() = default;
    ~CFileListCtrl() override;

    // Creates the rows' image list and gives it to the list view, once.
    void EnsureImageList();
    // Appends a row for the file with a copy of its small shell icon; FALSE when the shell has no icon.
    BOOL AddFileRow(LPCSTR path);
    // Appends rows for files named in full by the system (a drop, the open-file dialog), in order and
    // in one batch, as long as the list has room; each row shows the path whole. After the batch the
    // user is told about the limit, if it stopped the batch.
    void AddFileRows(const std::vector<std::wstring>& paths);

    // Tells the user that the list takes no more files.
    static void ShowFileLimitMessage();
    // The row under a point in client coordinates, or -1; the column through pColumn (may be NULL).
    int HitTestCell(CPoint point, int* pColumn) const;
    // Sorts the rows nLow to nHigh (-1: the last) by the text of a column; FALSE when there is no
    // such column or fewer than two rows.
    BOOL SortByColumnText(int nCol, BOOL bAscending, int nLow = 0, int nHigh = -1);

    // Row dragging (RowDrag.cpp). The image of the selected rows, owned by the caller; the hot spot is
    // the cursor's place in it.
    CImageList* CreateSelectionDragImage(LPPOINT pHotSpot);
    void HighlightDropTarget(int nItem);
    void ClearDropTarget();
    void StartAutoScroll(int nDirection);
    void StopAutoScroll();
    // Moves the dragged rows, in their order, to just after the drop index.
    void MoveDraggedRows();
    // While the list moves rows or the selection itself (a sort, a row drag with its target shown as
    // the selection): the selection changes then are no choice of the user's.
    bool MovesRowsItself() const { return m_nOwnMoves > 0 || m_pDragImage; }

    // In-place editing (CellEdit.cpp): asks the parent, which allows an edit by answering 2.
    void RequestCellEdit(int nItem, int nSubItem, UINT_PTR nIdFrom);
    // The editor laid over the cell, or NULL when the cell cannot be edited.
    CInPlaceEdit* BeginCellEdit(int nItem, int nSubItem);

    // From now on the column grows and shrinks with the list's width, until the user sizes it.
    void KeepColumnFillingWidth(int nCol);

    // Image list flags suited to a screen of the given colour depth.
    static UINT ImageListFlagsForDepth(int bitsPerPixel);

    static const int kMaxFiles = 500;

    int m_nSortColumn = -1;
    BOOL m_bSortAscending = FALSE;
    bool m_bImageListReady = false;
    CImageList m_imageList;
    CFlatHeaderCtrl m_headerCtrl;
    int m_nLastClickItem = -1;
    CDWordArray m_dragItems;
    int m_nDropIndex = -1;
    CImageList* m_pDragImage = nullptr;
    // From a drag's start to the button's release, which ends the drag (also after a lost capture).
    bool m_bReleaseEndsDrag = false;
    int m_nHighlightItem = -1;
    UINT m_nHighlightOldState = 0;
    int m_nScrollDirection = 0;
    UINT_PTR m_nScrollTimer = 0;
    // The tip with the whole path of the row under the pointer (-1: none).
    HWND m_hPathTip = nullptr;
    int m_nPathTipRow = -1;
    // The column that follows the list's width (-1: none) and the width it last followed.
    int m_nFillingColumn = -1;
    int m_cxFilledWidth = 0;

protected:
    // Counts the list's own moves of rows while they last.
    class COwnMove {
    public:
        explicit COwnMove(CFileListCtrl& list) : m_list(list) { ++m_list.m_nOwnMoves; }
        ~COwnMove() { --m_list.m_nOwnMoves; }
        COwnMove(const COwnMove&) = delete;
        COwnMove& operator=(const COwnMove&) = delete;

    private:
        CFileListCtrl& m_list;
    };
    int m_nOwnMoves = 0;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void OnContextMenu(HWND hWnd, CPoint point);
    LRESULT OnScroll(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnDropFiles(HDROP hDropInfo);
    UINT OnGetDlgCode();
    // Sorting by column (FileListSort.cpp)
    void OnHeaderItemClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    // Row dragging (RowDrag.cpp)
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTimer(UINT_PTR nIDEvent);
    void OnCaptureChanged(HWND hWndGainingCapture);
    // Paths drawn cut in the middle, the column following the list's width (PathColumn.cpp)
    void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSize(UINT nType, int cx, int cy);
    void OnColumnSizedByUser(NMHDR* pNMHDR, LRESULT* pResult);
    void OnColumnWidthChanged(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    // While it lives, rows are added without repainting the list after each one; a batch of more than
    // a few files shows the wait cursor.
    class CRowBatch {
    public:
        CRowBatch(CFileListCtrl& list, UINT nFiles);
        ~CRowBatch();
        CRowBatch(const CRowBatch&) = delete;
        CRowBatch& operator=(const CRowBatch&) = delete;

    private:
        CFileListCtrl& m_list;
        std::optional<CWaitCursor> m_wait;
    };
    // Copies of shell icons for the rows' images, each icon's bitmaps taken once (FileListCtrl.cpp).
    class CIconBitmaps;
    BOOL AddFileRow(LPCSTR path, CIconBitmaps& icons);

    int ColumnAtX(const CRect& rowBounds, int x) const;
    int ColumnCount() const;
    int CompareRowText(int nRow, int nCol, const CString& text) const;
    void ExchangeRows(int nRow1, int nRow2);

    CDWordArray SelectedRows() const;
    void DrawRowImage(CDC* pDC, int nRow, CPoint origin);
    void HighlightRowAt(int y);
    void ScrollForPointerAt(int y);
    void EndDragTracking();
    // The rows dragged are selected again, as they were when the drag began.
    void ReselectDraggedRows();
    int MoveRow(int nRow, int nDrop, int nColumns);
    void CorrectDragEntries(size_t nFrom, int nMovedRow, int nDrop);

    friend class CInPlaceEdit;
    static LVITEMW CellTextItem(int nItem, int nSubItem, std::wstring& text);
    LRESULT SendCellNotification(UINT code, UINT_PTR nIdFrom, const LVITEMW& item);
    CRect CellEditorRect(int nItem, int nSubItem);

    int ColumnOffset(int nSubItem) const;
    DWORD EditorAlignment(int nSubItem) const;

    // Paths drawn cut in the middle (PathColumn.cpp)
    struct TextColours {
        COLORREF text, background;
    };
    CRect PathTextRect(int nRow) const;
    TextColours RowTextColours(UINT nItemState) const;
    void DrawRowPath(HDC hDC, int nRow, UINT nItemState);
    bool IsPathCut(int nRow) const;
    void CreatePathTip();
    TTTOOLINFOW PathTool() const;
    // Offers the list's mouse messages to the tip, which shows itself when the pointer rests.
    void RelayToPathTip(MSG* pMsg);
    static const UINT_PTR kPathTipId = 1;
};
