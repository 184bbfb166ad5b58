/*
 * Builds and reads back the list that the row and path tests drive. CreateList makes a visible
 * popup parent held by parent_ and a report-style list view held by list_, with two columns and
 * rows from FillRows, which tests call again to reset the rows. Order, ItemAt, SelectedRows and
 * RowRect read the list back, and TearDown releases any mouse capture before destroying the parent
 * and the list with it. CCellEditParent records each label-edit notification and answers it with
 * its configured values.
 */
#include "TestList.h"

// Begin-edit is answered with beginAnswer. On end-edit, when applyText is set and the edit kept
// text, the handler writes the text itself and answers iItem + endAnswerShift: with a shift of 0,
// row 2 answers 2 and row 0 answers 0.
BOOL CCellEditParent::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMLVDISPINFOW* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    if (info->hdr.code != LVN_BEGINLABELEDITW && info->hdr.code != LVN_ENDLABELEDITW)
        return CWnd::OnNotify(wParam, lParam, pResult);
    CellNotification seenNow;
    seenNow.code = info->hdr.code;
    seenNow.hwndFrom = info->hdr.hwndFrom;
    seenNow.idFrom = info->hdr.idFrom;
    seenNow.wParam = wParam;
    seenNow.mask = info->item.mask;
    seenNow.item = info->item.iItem;
    seenNow.subItem = info->item.iSubItem;
    // hasText keeps a null pszText apart from an empty one, since text below becomes empty in both
    // cases.
    seenNow.hasText = info->item.pszText != nullptr;
    seenNow.text = FromWide(info->item.pszText ? info->item.pszText : L"").Str();
    seenNow.cchTextMax = info->item.cchTextMax;
    seen.push_back(seenNow);
    if (info->hdr.code == LVN_BEGINLABELEDITW) {
        *pResult = beginAnswer;
        return TRUE;
    }
    if (applyText && info->item.pszText) {
        LVITEMW item{};
        item.iSubItem = info->item.iSubItem;
        item.pszText = info->item.pszText;
        ::SendMessageW(info->hdr.hwndFrom, LVM_SETITEMTEXTW, info->item.iItem, reinterpret_cast<LPARAM>(&item));
    }
    *pResult = info->item.iItem + endAnswerShift;
    return TRUE;
}

void TestListTest::CreateList(DWORD style, int rows)
{
    HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 100, 100, kWidth + 20, kHeight + 20, nullptr,
                                    nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent_.SubclassWindow(parent));
    HWND list = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | style, 0, 0,
                                  kWidth, kHeight, parent, reinterpret_cast<HMENU>(kListId), nullptr, nullptr);
    ASSERT_TRUE(list_.SubclassWindow(list));
    list_.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    list_.InsertColumn(1, "Second", LVCFMT_LEFT, 100);
    // Called before FillRows, which adds icons to m_imageList.
    list_.EnsureImageList();
    FillRows(rows);
}

void TestListTest::FillRows(int rows)
{
    list_.DeleteAllItems();
    HICON icon = ::LoadIconW(nullptr, IDI_APPLICATION);
    // The image list only grows, one copy of the same icon per missing row, so refilling with
    // fewer rows leaves the extra images in place.
    while (list_.m_imageList.GetImageCount() < rows)
        list_.m_imageList.Add(icon);
    // Row r gets label r + 1, image r, item data 100 + r and "second r+1"; for example, row 2 gets
    // "3", image 2, data 102 and "second 3".
    for (int row = 0; row < rows; ++row) {
        const std::string name = std::to_string(row + 1);
        const std::string second = "second " + name;
        std::wstring wideName = ToWide(name);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = row;
        // pszText points into wideName, which outlives the InsertItem call.
        item.pszText = &wideName[0];
        item.iImage = row;
        item.lParam = 100 + row;
        list_.InsertItem(&item);
        list_.SetItemText(row, 1, second.c_str());
    }
}

void TestListTest::TearDown()
{
    // A drag test may end while the list still holds the capture, so it is released before the
    // parent, and the list as its child, goes.
    if (::GetCapture())
        ::ReleaseCapture();
    parent_.DestroyWindow();
}

std::string TestListTest::Order() const
{
    std::string order;
    for (int row = 0; row < list_.GetItemCount(); ++row)
        order += (row ? " " : "") + std::string(list_.GetItemText(row, 0));
    return order;
}

LVITEMW TestListTest::ItemAt(int row) const
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    // Asks for every state bit.
    item.stateMask = static_cast<UINT>(-1);
    item.iItem = row;
    list_.GetItem(&item);
    return item;
}

std::vector<int> TestListTest::SelectedRows() const
{
    std::vector<int> rows;
    for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list_.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

CRect TestListTest::RowRect(int row) const
{
    CRect rect;
    list_.GetItemRect(row, rect, LVIR_BOUNDS);
    return rect;
}
