// The file list inside the real main dialog: rows, image list, keys, clicks and the context menu.
#include "res/resource.h"
#include "support/MainDialogFixture.h"
#include "support/Ui.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using FileList = MainDialogTest;

// Every depth maps to ILC_MASK plus a matching ILC_COLORn flag. The depths with no such flag here,
// 1 and 15, get ILC_MASK alone.
TEST(FileListImageList, FlagsFollowTheScreensColourDepth)
{
    const struct {
        int bitsPerPixel;
        UINT flags;
    } cases[] = {
        {1, ILC_MASK},
        {4, ILC_COLOR4 | ILC_MASK},
        {8, ILC_COLOR8 | ILC_MASK},
        {15, ILC_MASK},
        {16, ILC_COLOR16 | ILC_MASK},
        {24, ILC_COLOR24 | ILC_MASK},
        {32, ILC_COLOR32 | ILC_MASK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFileListCtrl::ImageListFlagsForDepth(c.bitsPerPixel), c.flags) << c.bitsPerPixel << " bits";
}

TEST_F(FileList, EachRowHoldsItsFullPathAndAnIconOfItsOwn)
{
    // There is no image list until the first file is added, and adding files creates it.
    EXPECT_EQ(dlg_.m_fileList.GetImageList(LVSIL_SMALL), nullptr);
    std::vector<std::string> paths = AddFiles(3);

    HIMAGELIST images = dlg_.m_fileList.GetImageList(LVSIL_SMALL);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(::ImageList_GetImageCount(images), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(std::string(dlg_.m_fileList.GetItemText(row, 0)), paths[row]);
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        ::SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(item.iImage, row);
    }

    // A second addition keeps the image list it has.
    dlg_.m_fileList.EnsureImageList();
    EXPECT_EQ(dlg_.m_fileList.GetImageList(LVSIL_SMALL), images);
}

// The pixels of an image list's image drawn on a background of one colour.
std::vector<DWORD> DrawnPixels(HIMAGELIST images, int image, COLORREF background)
{
    // A 16x16, 32-bit BI_RGB section, so each pixel is one DWORD. Drawing the same image on
    // different backgrounds reveals mask or alpha differences that a single background could hide.
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, 16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(dc.m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc.m_hDC, bitmap);
    dc.FillSolidRect(CRect(0, 0, 16, 16), background);
    ::ImageList_Draw(images, image, dc.m_hDC, 0, 0, ILD_NORMAL);
    ::GdiFlush();
    // The DIB memory is read only after GdiFlush, so batched drawing has already reached the bits.
    std::vector<DWORD> pixels(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + 16 * 16);
    ::SelectObject(dc.m_hDC, old);
    ::DeleteObject(bitmap);
    return pixels;
}

// Compared with the system's own copy of the shell's icon (ImageList_ReplaceIcon), for icons with and
// without an alpha channel and files of one type in one drop: documents, folders, a program with its
// own icon.
TEST_F(FileList, EachRowsImageIsTheShellsIconOfItsFile)
{
    // The running test program is included as a file with an icon of its own, next to two MP3
    // files of one type and a folder.
    char program[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::filesystem::create_directory(dir_.File("folder"));
    const std::vector<std::string> paths = {dir_.File("one.mp3"), dir_.File(""), program, dir_.File("two.mp3"),
                                            dir_.File("folder")};
    fixture::WriteMp3Frames(paths[0], 2);
    fixture::WriteMp3Frames(paths[3], 2);
    ui::DropFiles(list_, paths);
    ASSERT_EQ(dlg_.m_fileList.GetItemCount(), 5);
    CImageList expected;
    CClientDC screen(&dlg_.m_fileList);
    // The expected list uses the same flags that the control derives from the screen depth, so
    // both lists convert the icons in the same way.
    expected.Create(16, 16, CFileListCtrl::ImageListFlagsForDepth(screen.GetDeviceCaps(BITSPIXEL)), 1, 2);
    for (const std::string& path : paths) {
        // SHGFI_ICON returns an icon handle the caller owns. Add copies the icon into the list, so
        // destroying it right afterwards is required and leaves the list's copy intact.
        SHFILEINFOW info{};
        ::SHGetFileInfoW(ToWide(path).c_str(), 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_SMALLICON);
        expected.Add(info.hIcon);
        ::DestroyIcon(info.hIcon);
    }
    // Each row is compared on white, black and green backgrounds against the system-built list,
    // pixel for pixel.
    for (int row = 0; row < 5; ++row)
        for (COLORREF background : {RGB(255, 255, 255), RGB(0, 0, 0), RGB(10, 200, 30)})
            EXPECT_EQ(DrawnPixels(dlg_.m_fileList.m_imageList, row, background), DrawnPixels(expected, row, background))
                << paths[row];
}

TEST_F(FileList, AFileTheShellHasNoIconForIsNotAdded)
{
    // The image list is created first, so a false result can only come from the shell having no
    // icon for the missing path; on that result no row is inserted.
    dlg_.m_fileList.EnsureImageList();
    EXPECT_FALSE(dlg_.m_fileList.AddFileRow(dir_.File("missing.mp3").c_str()));
    EXPECT_EQ(dlg_.m_fileList.GetItemCount(), 0);
}

// Delete in the list is Remove File, with its question; in a field it deletes characters.
TEST_F(FileList, DeleteRemovesTheSelectedRowAsRemoveFileDoesAndNothingWithoutASelection)
{
    // Delete with no row selected does nothing and asks nothing. Delete in the title field removes
    // a character instead. Only with a row selected does Delete in the list ask the Remove File
    // question; answered Yes, it removes that one row.
    std::vector<std::string> paths = AddFiles(3);
    ui::MessageBoxAnswerer boxes(IDYES);
    ::SetFocus(list_);
    ui::PressKey(list_, VK_DELETE);
    EXPECT_EQ(dlg_.m_fileList.GetItemCount(), 3);
    EXPECT_TRUE(boxes.Seen().empty());

    SelectRow(1);
    ui::TypeText(Item(IDC_TITLE), "typed");
    ::SendMessageW(Item(IDC_TITLE), EM_SETSEL, 0, 0);
    ui::PressKey(Item(IDC_TITLE), VK_DELETE);
    EXPECT_EQ(FieldText(IDC_TITLE), "yped");
    EXPECT_EQ(dlg_.m_fileList.GetItemCount(), 3);
    // Escape leaves the field before the focus goes back to the list.
    ui::PressKey(Item(IDC_TITLE), VK_ESCAPE);

    ::SetFocus(list_);
    ui::PressKey(list_, VK_DELETE);
    ASSERT_EQ(dlg_.m_fileList.GetItemCount(), 2);
    EXPECT_EQ(std::string(dlg_.m_fileList.GetItemText(0, 0)), paths[0]);
    EXPECT_EQ(std::string(dlg_.m_fileList.GetItemText(1, 0)), paths[2]);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "Would you like to remove selected files from the list?");
}

// Tab and Shift+Tab go on to the fields (which take typing once a file is loaded); Enter and Esc
// stay in the list and end nothing.
TEST_F(FileList, KeepsEnterAndEscapeForItselfAndTabLeavesIt)
{
    // A file is loaded first, since the fields only take the focus once one is.
    AddFiles(1);
    SelectRow(0);
    const struct {
        UINT key;
        bool shift;
        HWND focus;
    } cases[] = {{VK_RETURN, false, list_}, {VK_ESCAPE, false, list_}, {VK_TAB, false, Item(IDC_TITLE)},
                 {VK_TAB, true, Item(IDC_COMMENT)}};
    for (const auto& c : cases) {
        ::SetFocus(list_);
        // Shift is held only for the Shift+Tab case.
        ui::ScopedKeyDown shift(c.shift ? VK_SHIFT : 0);
        ui::PressKey(list_, c.key);
        EXPECT_EQ(::GetFocus(), c.focus) << "key " << c.key << (c.shift ? " with Shift" : "");
        // Enter and Escape must not close the dialog, as a default button or Cancel would.
        EXPECT_TRUE(::IsWindowVisible(dlg_.m_hWnd)) << "key " << c.key;
    }
}

TEST_F(FileList, AClickSelectsTheRowAndAClickBelowTheRowsSelectsNothingNew)
{
    AddFiles(3);
    CRect second = RowRect(1);
    // The click lands 20 pixels in and halfway down row 1.
    ui::Click(list_, CPoint(second.left + 20, (second.top + second.bottom) / 2));
    EXPECT_EQ(dlg_.m_fileList.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_TRUE(dlg_.m_fileList.GetItemState(1, LVIS_FOCUSED));

    // The list view may drop its selection there; no other row is selected.
    CRect last = RowRect(2);
    // A point 30 pixels below the last row, where there is no item.
    ui::Click(list_, CPoint(last.left + 20, last.bottom + 30));
    int selected = dlg_.m_fileList.GetNextItem(-1, LVNI_SELECTED);
    EXPECT_TRUE(selected == 1 || selected == -1) << selected;
}

// The point at left + width of column 0 lies exactly on the border and belongs to column 0; one
// pixel to its right is column 1. Below the rows the result is -1, and the column is still
// written, as 0.
TEST_F(FileList, HitTestCellGivesAPointOnAColumnBorderToTheLeftColumn)
{
    AddFiles(2);
    dlg_.m_fileList.InsertColumn(1, "Second", LVCFMT_LEFT, 60);
    CRect row = RowRect(1);
    const int border = row.left + dlg_.m_fileList.GetColumnWidth(0);
    const int middle = (row.top + row.bottom) / 2;
    const struct {
        CPoint point;
        int row;
        int column;
    } cases[] = {
        {CPoint(row.left + 1, middle), 1, 0},
        {CPoint(border, middle), 1, 0},
        {CPoint(border + 1, middle), 1, 1},
        {CPoint(border + 59, middle), 1, 1},
        {CPoint(row.left + 1, row.bottom + 40), -1, 0},
    };
    for (const auto& c : cases) {
        int column = -1;
        EXPECT_EQ(dlg_.m_fileList.HitTestCell(c.point, &column), c.row) << c.point.x << "," << c.point.y;
        EXPECT_EQ(column, c.column) << c.point.x << "," << c.point.y;
    }
}

TEST_F(FileList, ScrollingTakesTheFocus)
{
    // Thirty rows make the list scroll. One line down sets the top index to 1 and takes the focus
    // from the title field.
    AddFiles(30);
    ::SetFocus(Item(IDC_TITLE));
    ::SendMessageW(list_, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(::GetFocus(), list_);
    EXPECT_EQ(dlg_.m_fileList.GetTopIndex(), 1);
}

// The context menu offers Play, Stop and Pause wherever the list is right-clicked, and the
// chosen command goes on to the dialog.
TEST_F(FileList, ContextMenuCommandsReachTheDialog)
{
    // MenuAnswerer picks the item at the given position, so positions 0, 1 and 2 stand for Play,
    // Stop and Pause. A menu shows for a right-click on a row, below the rows and on the header.
    AddFiles(2);
    CRect row = RowRect(0);
    HWND header = dlg_.m_fileList.GetHeaderCtrl();
    CRect headerRect;
    ::GetClientRect(header, &headerRect);
    const struct {
        HWND window;
        CPoint point;
        int position;
        UINT command;
    } cases[] = {
        {list_, CPoint(row.left + 10, row.top + 3), 0, ID_PLAY},
        {list_, CPoint(row.left + 10, row.bottom + 60), 1, ID_STOP},
        {header, CPoint(10, headerRect.bottom / 2), 2, ID_PAUSE},
    };
    for (const auto& c : cases) {
        // Records what the dialog is sent, so the chosen command must be the only menu command it
        // receives.
        ui::SentMessageRecorder sent(dlg_.m_hWnd);
        ui::MenuAnswerer menu(c.position);
        ui::RightClick(c.window, c.point);
        EXPECT_EQ(menu.MenusSeen(), 1);
        EXPECT_EQ(sent.MenuCommands(), std::vector<UINT>{c.command});
    }
}

TEST_F(FileList, NoMenuOutsideTheClientAreaOrFromTheKeyboard)
{
    AddFiles(30);
    CRect window;
    ::GetWindowRect(list_, &window);
    // (-1, -1) is the position WM_CONTEXTMENU carries when it comes from the keyboard. The second
    // point is 4 pixels inside the window's right edge, on the scroll bar that 30 rows bring.
    const CPoint outside[] = {
        CPoint(-1, -1),                                    // Shift+F10 or the menu key
        CPoint(window.right - 4, (window.top + window.bottom) / 2),  // the vertical scroll bar
    };
    for (CPoint point : outside) {
        // The answerer cancels any menu that does appear; none is expected.
        ui::MenuAnswerer menu(-1);
        ::SendMessageW(list_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list_), MAKELPARAM(point.x, point.y));
        // Pumps messages so that a menu that was only posted would still be counted.
        ui::PumpMessages();
        EXPECT_EQ(menu.MenusSeen(), 0) << point.x << "," << point.y;
    }
}

} // namespace
