#include "support/MainDialogFixture.h"
#include "res/resource.h"
#include "support/Id3Reader.h"
#include "support/Ui.h"
#include <dlgs.h>
#include <algorithm>
#include <filesystem>

void MainDialogTest::SetUp()
{
    ASSERT_TRUE(dlg_.Create());
    AfxGetApp()->m_pMainWnd = &dlg_;
    list_ = dlg_.m_fileList.m_hWnd;
    ui::PumpMessages();
}

void MainDialogTest::TearDown()
{
    AfxGetApp()->m_pMainWnd = nullptr;
    dlg_.DestroyWindow();
}

std::vector<std::string> MainDialogTest::AddFiles(int count)
{
    std::vector<std::string> paths;
    dlg_.m_fileList.EnsureImageList();
    for (int i = 0; i < count; ++i) {
        std::string path = dir_.File("track" + std::to_string(++filesWritten_) + ".mp3");
        fixture::WriteMp3Frames(path, 4);
        EXPECT_TRUE(dlg_.m_fileList.AddFileRow(path.c_str()));
        paths.push_back(path);
    }
    return paths;
}

void MainDialogTest::FillRows(int count)
{
    dlg_.m_fileList.DeleteAllItems();
    if (count == 0)
        return;
    std::string path = AddFiles(1)[0];
    for (int i = 1; i < count; ++i)
        dlg_.m_fileList.AddFileRow(path.c_str());
}

void MainDialogTest::ExpectFileLimitMessage(const ui::MessageBoxSeen& box, const char* program) const
{
    EXPECT_EQ(box.text, "This version does not allow joining more than 500 files at once \n"
                        "Please join files in batches not exceeding 500 count.");
    EXPECT_EQ(box.caption, program);
    EXPECT_EQ(box.owner, dlg_.m_hWnd);
    EXPECT_TRUE(box.hasOk && box.warningIcon);
}

void MainDialogTest::SelectRow(int row)
{
    dlg_.m_fileList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ui::PumpMessages();
}

CRect MainDialogTest::RowRect(int row) const
{
    CRect rect;
    dlg_.m_fileList.GetItemRect(row, rect, LVIR_BOUNDS);
    return rect;
}

std::string MainDialogTest::FieldText(int id) const
{
    return ui::WindowText(Item(id));
}

MainDialogTest::FileDialogSeen MainDialogTest::AddThroughFileDialog(const std::wstring& typedNames, bool cancel)
{
    ::SetCurrentDirectoryA(dir_.File("").c_str());
    // The dialog opens in the folder this program last chose in it, if that folder still exists
    // (the system keeps it per program), not in the current one.
    ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\LastVisitedMRU");
    FileDialogSeen seen;
    ui::ModalAnswerer answer(ui::ModalAnswerer::FileDialog, [&](HWND box) {
        seen.title = ui::WindowText(box);
        seen.filter = ui::WindowText(::GetDlgItem(box, cmb1));
        seen.readOnlyBoxShown = ::IsWindowVisible(::GetDlgItem(box, chx1));
        HWND name = ::GetDlgItem(box, cmb13) ? ::GetDlgItem(box, cmb13) : ::GetDlgItem(box, edt1);
        ::SetWindowTextW(name, typedNames.c_str());
        ::PostMessageW(box, WM_COMMAND, cancel ? IDCANCEL : IDOK, 0);
    });
    dlg_.SendMessage(WM_COMMAND, ID_FILE_ADD, 0);
    return seen;
}

std::vector<std::wstring> MainDialogTest::WriteFilesNamedInAnyScript()
{
    EXPECT_EQ(::GetACP(), 1252u) << "the names are chosen for this code page";
    std::vector<std::wstring> paths;
    for (const wchar_t* name : {L"a-plain.mp3", L"Bj\u00f6rk-J\u00f3ga.mp3", L"\u5742\u672c\u9f8d\u4e00-\u30c6\u30b9\u30c8.mp3",
                                L"Zo\u00eb-\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.mp3"}) {
        fixture::Bytes bytes = id3reader::V2TagOf({id3reader::TextFrame("TIT2", "Old title")});
        fixture::Bytes audio = fixture::Mp3Frames(4);
        bytes.insert(bytes.end(), audio.begin(), audio.end());
        paths.push_back(dir_.File(name));
        fixture::WriteFile(paths.back(), bytes);
    }
    return paths;
}

namespace {
BY_HANDLE_FILE_INFORMATION IdentityOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    return info;
}

std::vector<std::wstring> NamesIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
}
}

void MainDialogTest::ExpectRowOpens(int row, const std::wstring& path) const
{
    const CString rowPath = dlg_.m_fileList.GetItemText(row, 0);
    BY_HANDLE_FILE_INFORMATION byRow = IdentityOf(
        ::CreateFileA(rowPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION byName = IdentityOf(
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_EQ(byRow.dwVolumeSerialNumber, byName.dwVolumeSerialNumber) << rowPath;
    EXPECT_EQ(byRow.nFileIndexHigh, byName.nFileIndexHigh) << rowPath;
    EXPECT_EQ(byRow.nFileIndexLow, byName.nFileIndexLow) << rowPath;
}

void MainDialogTest::ExpectRowEditsTheFile(int row, const std::wstring& path)
{
    const std::wstring folder = std::filesystem::path(path).parent_path().wstring();
    const std::vector<std::wstring> names = NamesIn(folder);
    SelectRow(row);
    EXPECT_EQ(FieldText(IDC_TITLE), "Old title") << row;
    ui::TypeText(Item(IDC_TITLE), "A longer title, a longer tag");
    ui::MessageBoxAnswerer boxes;
    dlg_.SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen()[0].text;
    EXPECT_EQ(id3reader::ReadV2(fixture::ReadFile(path)).Text("TIT2"), "A longer title, a longer tag") << row;
    EXPECT_EQ(NamesIn(folder), names) << "no file renamed, none left beside it";
}
