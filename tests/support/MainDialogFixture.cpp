/*
 * Runs the main dialog for tests and gives helpers that fill its file list, select rows, answer
 * the add-files dialog and check what a save wrote. SetUp creates the dialog and makes it the
 * application's main window; TearDown clears that pointer first and then destroys the dialog.
 * Files are written into dir_, and a running counter keeps their names apart.
 * WriteFilesNamedInAnyScript writes files named in several scripts, plus one under a deep folder,
 * each titled by a UTF-16 TIT2 frame. ExpectRowEditsTheFile then retitles one of them through the
 * dialog and checks the saved tags and the folder's listing with id3reader.
 */
#include "support/MainDialogFixture.h"
#include "winlib/FilePath.h"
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
    // Messages posted while the dialog was being created are handled before the test begins.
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
        // filesWritten_ counts across calls, so two calls of AddFiles(2) give track1 to track4 and
        // no file is written twice.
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
    // A single file is written and added count times; count 0 leaves the list empty.
    std::string path = AddFiles(1)[0];
    for (int i = 1; i < count; ++i)
        dlg_.m_fileList.AddFileRow(path.c_str());
}

void MainDialogTest::ExpectFileLimitMessage(const ui::MessageBoxSeen& box, const char* program) const
{
    // The expected text must match exactly, including the space before the line break.
    EXPECT_EQ(box.text, "This version does not allow joining more than 500 files at once \n"
                        "Please join files in batches not exceeding 500 count.");
    EXPECT_EQ(box.caption, program);
    EXPECT_EQ(box.owner, dlg_.m_hWnd);
    EXPECT_TRUE(box.hasOk && box.warningIcon);
}

void MainDialogTest::SelectRow(int row)
{
    dlg_.m_fileList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Pumping lets the dialog handle the selection change before the test reads anything.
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
    // When the file dialog shows, the answerer records its title, filter and read-only box, types
    // the names into cmb13 or, without it, edt1, and posts OK or Cancel.
    ui::ModalAnswerer answer(ui::ModalAnswerer::FileDialog, [&](HWND box) {
        seen.title = ui::WindowText(box);
        seen.filter = ui::WindowText(::GetDlgItem(box, cmb1));
        seen.readOnlyBoxShown = ::IsWindowVisible(::GetDlgItem(box, chx1));
        HWND name = ::GetDlgItem(box, cmb13) ? ::GetDlgItem(box, cmb13) : ::GetDlgItem(box, edt1);
        ::SetWindowTextW(name, typedNames.c_str());
        ::PostMessageW(box, WM_COMMAND, cancel ? IDCANCEL : IDOK, 0);
    });
    // SendMessage returns only after the modal dialog has closed, so seen is filled by then.
    dlg_.SendMessage(WM_COMMAND, ID_FILE_ADD, 0);
    return seen;
}

std::wstring MainDialogTest::MakeDeepFolder()
{
    std::wstring deep = dir_.File(L"");
    // Each level adds 34 characters, 238 in all, to dir_'s path.
    for (int level = 1; level <= 7; ++level) {
        deep += L"folder-with-a-rather-long-name-0" + std::to_wstring(level) + L"\\";
        ::CreateDirectoryW(FileSystemPath(FromWide(deep).Str()).c_str(), nullptr);
    }
    return deep;
}

std::vector<MainDialogTest::ScriptFile> MainDialogTest::WriteFilesNamedInAnyScript()
{
    const std::wstring deep = MakeDeepFolder();
    std::vector<ScriptFile> files = {
        {dir_.File(L"\u5742\u672c\u9f8d\u4e00-\u30c6\u30b9\u30c8.mp3"),
         "\u6226\u5834\u306e\u30e1\u30ea\u30fc\u30af\u30ea\u30b9\u30de\u30b9"},
        {dir_.File(L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.mp3"),
         "\u03a4\u03b1 \u03c0\u03b1\u03b9\u03b4\u03b9\u03ac \u03c4\u03bf\u03c5 \u03a0\u03b5\u03b9\u03c1\u03b1\u03b9\u03ac"},
        {dir_.File(L"\u041a\u0438\u043d\u043e-\u0417\u0432\u0435\u0437\u0434\u0430.mp3"),
         "\u0413\u0440\u0443\u043f\u043f\u0430 \u043a\u0440\u043e\u0432\u0438"},
        {dir_.File(L"\u0623\u063a\u0646\u064a\u0629.mp3"), "\u0623\u0646\u0627 \u0644\u062d\u0628\u064a\u0628\u064a"},
        {dir_.File(L"Zoe\u0308-Cafe\u0301.mp3"), "Cafe\u0301 del Mar"},
        {dir_.File(L"Song-\U0001F600.mp3"), "Song \U0001F3B5 with emoji"},
        {deep + L"a-song-with-a-long-path.mp3", "Long path title"},
    };
    for (const ScriptFile& file : files)
        WriteTitledFile(file);
    // More than 290 characters puts the last path beyond MAX_PATH, which is 260.
    EXPECT_GT(files.back().path.size(), 290u);
    return files;
}

void MainDialogTest::WriteTitledFile(const ScriptFile& file)
{
    // One UTF-16 TIT2 frame in a v2.3 tag, followed by four MP3 frames.
    fixture::Bytes bytes = id3reader::V2TagOf({id3reader::Utf16TextFrame("TIT2", file.title)});
    fixture::Bytes audio = fixture::Mp3Frames(4);
    bytes.insert(bytes.end(), audio.begin(), audio.end());
    fixture::WriteFile(file.path, bytes);
}

namespace {
// Closes the handle it is given; the volume serial and file index identify a file whatever path
// opened it.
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
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((FileSystemPath(FromWide(folder).Str()) + L"\\*").c_str(), &found);
    // The loop runs only when the search found something, and "." and ".." are left out.
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = ::FindNextFileW(search, &found))
        if (wcscmp(found.cFileName, L".") && wcscmp(found.cFileName, L".."))
            names.push_back(found.cFileName);
    ::FindClose(search);
    // Sorting lets two listings of the same folder compare equal.
    std::sort(names.begin(), names.end());
    return names;
}

HANDLE OpenToRead(const std::string& path)
{
    return ::CreateFileW(FileSystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}
}

void MainDialogTest::ExpectRowOpens(int row, const std::wstring& path) const
{
    const CString rowPath = dlg_.m_fileList.GetItemText(row, 0);
    // The row's text and the given path must open the same file.
    BY_HANDLE_FILE_INFORMATION byRow = IdentityOf(OpenToRead(rowPath.Str()));
    BY_HANDLE_FILE_INFORMATION byName = IdentityOf(OpenToRead(FromWide(path).Str()));
    EXPECT_EQ(byRow.dwVolumeSerialNumber, byName.dwVolumeSerialNumber) << rowPath;
    EXPECT_EQ(byRow.nFileIndexHigh, byName.nFileIndexHigh) << rowPath;
    EXPECT_EQ(byRow.nFileIndexLow, byName.nFileIndexLow) << rowPath;
}

void MainDialogTest::ExpectRowEditsTheFile(int row, const ScriptFile& file)
{
    const std::string typed = "\u0417\u0432\u0435\u0437\u0434\u0430 \u043f\u043e \u0438\u043c\u0435\u043d\u0438 "
                              "\u0421\u043e\u043b\u043d\u0446\u0435 \U0001F31E";
    const std::wstring folder = file.path.substr(0, file.path.find_last_of(L'\\'));
    // The listing is taken before the save, to compare with the one after it.
    const std::vector<std::wstring> names = NamesIn(folder);
    SelectRow(row);
    EXPECT_EQ(FieldText(IDC_TITLE), file.title) << row;
    ui::TypeText(Item(IDC_TITLE), typed);
    ui::MessageBoxAnswerer boxes;
    dlg_.SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen()[0].text;
    const fixture::Bytes saved = fixture::ReadFile(file.path);
    EXPECT_EQ(id3reader::ReadV2(saved).Text("TIT2"), typed) << row;
    EXPECT_EQ(id3reader::ReadV1(saved).title, "?????? ?? ????? ?????? ?") << "Cyrillic is not in code page 1252";
    EXPECT_EQ(NamesIn(folder), names) << "no file renamed, none left beside it";
    // Linking the file again reads it from disk, so the field shows what the save wrote.
    dlg_.LinkCurrentFile(dlg_.m_fileList.GetItemText(row, 0));
    EXPECT_EQ(FieldText(IDC_TITLE), typed) << "loaded anew, row " << row;
}
