#pragma once
// A file list of the tests' own, with two columns and rows named "1", "2"..., each with an icon and
// item data of its own, in a parent that answers and records the list's cell-edit notifications.
#include "filelist/FileListCtrl.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// One notification about a cell, as the parent saw it.
struct CellNotification {
    UINT code = 0;
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    WPARAM wParam = 0;
    UINT mask = 0;
    int item = -1;
    int subItem = -1;
    bool hasText = false;
    std::string text;
    int cchTextMax = -1;
};

class CCellEditParent : public CWnd {
public:
    std::vector<CellNotification> seen;
    LRESULT beginAnswer = 2;
    // The answer to the end of an edit: the edited row, moved by this much.
    int endAnswerShift = 0;
    // Writes an edited text into its cell, as a parent that applies edits does.
    bool applyText = false;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class TestListTest : public ::testing::Test {
protected:
    static constexpr int kListId = 41;
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 200;

    // Creates the list with the styles besides the report view, and the rows.
    void CreateList(DWORD style, int rows);
    // Replaces the rows with rows "1" to the count.
    void FillRows(int rows);
    void TearDown() override;

    // The rows' first column, "1 3 2 4 5".
    std::string Order() const;
    // The row's image, item data and state.
    LVITEMW ItemAt(int row) const;
    std::vector<int> SelectedRows() const;
    CRect RowRect(int row) const;

    CCellEditParent parent_;
    CFileListCtrl list_;
};
