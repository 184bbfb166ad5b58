// Sorting the rows by the text of a column, from a click on the column's heading.
#include "filelist/FileListCtrl.h"

// Case-sensitive and without a locale: the UTF-8 bytes compare as unsigned numbers, which orders the
// texts by the characters' code points, and a text that ends first is the smaller. Z comes before a.
int CompareUtf8Text(LPCSTR a, LPCSTR b)
{
    const unsigned char* left = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* right = reinterpret_cast<const unsigned char*>(b);
    for (; *left && *left == *right; ++left, ++right) {
    }
    return *left == *right ? 0 : *left < *right ? -1 : 1;
}

// A right or middle click sorts nothing. The click ends here: the list view raises no column click.
void CFileListCtrl::OnHeaderItemClick(NMHDR* pNMHDR, LRESULT*)
{
    const NMHEADERW* click = reinterpret_cast<const NMHEADERW*>(pNMHDR);
    if (click->iButton != 0)
        return;
    m_bSortAscending = click->iItem == m_nSortColumn ? !m_bSortAscending : TRUE;
    m_nSortColumn = click->iItem;
    COwnMove move(*this);
    SortByColumnText(m_nSortColumn, m_bSortAscending, 0, -1);
    // The arrow tells how the rows are sorted.
    m_headerCtrl.SetSortColumn(m_nSortColumn, m_bSortAscending);
}

void CFileListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT*)
{
    const NMLISTVIEW* click = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    BOOL bAscending = FALSE;
    bool sameColumn = m_headerCtrl.GetSortColumn(&bAscending) == click->iSubItem;
    m_headerCtrl.SetSortColumn(click->iSubItem, sameColumn ? !bAscending : TRUE);
}

int CFileListCtrl::ColumnCount() const
{
    return static_cast<int>(::SendMessageW(GetHeaderCtrl(), HDM_GETITEMCOUNT, 0, 0));
}

// A partition sort on the list view's own rows; the scans stop at the range's own ends, and the
// pivot's text stays as copied even when its row is exchanged.
BOOL CFileListCtrl::SortByColumnText(int nCol, BOOL bAscending, int nLow, int nHigh)
{
    if (nCol >= ColumnCount())
        return FALSE;
    if (nHigh == -1)
        nHigh = GetItemCount() - 1;
    int lo = nLow, hi = nHigh;
    if (hi <= lo)
        return FALSE;
    const CString pivot = GetItemText((lo + hi) / 2, nCol);
    const int order = bAscending ? 1 : -1;
    while (lo <= hi) {
        while (lo < nHigh && order * CompareRowText(lo, nCol, pivot) < 0)
            ++lo;
        while (hi > nLow && order * CompareRowText(hi, nCol, pivot) > 0)
            --hi;
        if (lo <= hi) {
            if (CompareRowText(lo, nCol, GetItemText(hi, nCol)) != 0)
                ExchangeRows(lo, hi);
            ++lo;
            --hi;
        }
    }
    if (nLow < hi)
        SortByColumnText(nCol, bAscending, nLow, hi);
    if (lo < nHigh)
        SortByColumnText(nCol, bAscending, lo, nHigh);
    return TRUE;
}

int CFileListCtrl::CompareRowText(int nRow, int nCol, const CString& text) const
{
    return CompareUtf8Text(GetItemText(nRow, nCol), text);
}

// Everything that belongs to a row moves with it: the texts of all columns, its icon, its item data,
// and its selection and focus.
void CFileListCtrl::ExchangeRows(int nRow1, int nRow2)
{
    const int columns = ColumnCount();
    CStringArray saved(columns);
    for (int column = 0; column < columns; ++column)
        saved[column] = GetItemText(nRow1, column);
    LVITEMW first{}, second{};
    for (LVITEMW* item : {&first, &second}) {
        item->mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
        item->stateMask = 0xFF0F;
        item->iItem = item == &first ? nRow1 : nRow2;
        GetItem(item);
    }
    for (int column = 0; column < columns; ++column)
        SetItemText(nRow1, column, GetItemText(nRow2, column));
    second.iItem = nRow1;
    SetItem(&second);
    for (int column = 0; column < columns; ++column)
        SetItemText(nRow2, column, saved[column]);
    first.iItem = nRow2;
    SetItem(&first);
}
