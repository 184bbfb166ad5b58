#pragma once
// The real main dialog, created modeless for a test, with MP3 files of its own to list.
#include "app/MainDlg.h"
#include "support/Mp3Fixture.h"
#include "support/Ui.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

class MainDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes small MP3 files named track<N>.mp3 and appends a row for each, as adding files does.
    std::vector<std::string> AddFiles(int count);
    // Empties the list, then fills it with as many rows of one file as asked.
    void FillRows(int count);
    // The framework's box about the 500-file limit, captioned with the test program's name.
    void ExpectFileLimitMessage(const ui::MessageBoxSeen& box, const char* program) const;
    // Adds files through the real open-file dialog, typing their names into it in its starting folder,
    // and tells what the dialog showed.
    struct FileDialogSeen {
        std::string title;
        std::string filter;
        bool readOnlyBoxShown = true;
    };
    FileDialogSeen AddThroughFileDialog(const std::wstring& typedNames, bool cancel = false);
    // Files named and titled in many scripts (Japanese, Greek, Cyrillic, Arabic, a combining accent, an
    // emoji outside the Basic Multilingual Plane), and one in folders nested so deep that its path is
    // about 300 characters long, last; each with an ID3v2.3 tag whose title is in UTF-16.
    struct ScriptFile {
        std::wstring path;
        std::string title;  // UTF-8
    };
    std::vector<ScriptFile> WriteFilesNamedInAnyScript();
    // An MP3 file with that title in an ID3v2.3 tag, in UTF-16.
    static void WriteTitledFile(const ScriptFile& file);
    // Seven nested folders of long names in the test's folder, a path of about 270 characters: the
    // deepest, ending in "\".
    std::wstring MakeDeepFolder();
    // Selecting the row shows the file's own title; a title typed in Cyrillic and saved reaches the
    // file under its full name, which the file keeps, and shows again after the file is loaded anew.
    void ExpectRowEditsTheFile(int row, const ScriptFile& file);
    // The row opens the very file named in full.
    void ExpectRowOpens(int row, const std::wstring& path) const;
    // Selects a row as the keyboard or a click would: the list view notifies the dialog itself.
    void SelectRow(int row);
    CRect RowRect(int row) const;
    HWND Item(int id) const { return dlg_.GetDlgItem(id); }
    std::string FieldText(int id) const;

    CMainDlg dlg_;
    HWND list_ = nullptr;
    fixture::TempDir dir_;
    int filesWritten_ = 0;
};
