// The dialog's half of the round trip through other programs' tags (tests/tags/roundtrip.py): for each
// MP3 file of the folder named by CORVELLA_ROUNDTRIP_DIR, load it by selecting its row, write down
// what the six fields show, save with no change, keep a copy, then make the edit its ".edit" file
// asks for and save again, keeping a copy; then load it again, write down what it shows, and make
// the second edit of its ".edit2" file, writing down every message box.
#include "res/resource.h"
#include "support/Ui.h"
#include "tags/TagDialogTest.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using RoundTrip = TagDialogTest;

const std::pair<const char*, int> kEditableFields[] = {
    {"title", IDC_TITLE}, {"artist", IDC_ARTIST}, {"album", IDC_ALBUM}, {"year", IDC_YEAR}, {"comment", IDC_COMMENT},
};

// One "field=value" line: a text field gets the value typed in, the genre the entry of that name.
void ApplyEdit(HWND genreBox, const std::string& line, const std::function<void(int, const char*)>& type)
{
    const size_t equals = line.find('=');
    const std::string field = line.substr(0, equals), value = line.substr(equals + 1);
    if (field == "genre") {
        ::SendMessageW(genreBox, CB_SETCURSEL,
                       ::SendMessageW(genreBox, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(ToWide(value).c_str())), 0);
        ::SendMessageW(::GetParent(genreBox), WM_COMMAND, MAKEWPARAM(IDC_GENRE, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(genreBox));
        return;
    }
    for (const auto& [name, control] : kEditableFields)
        if (field == name)
            type(control, value.c_str());
}

TEST_F(RoundTrip, FilesOfTheFolderAreShownSavedUnchangedAndEdited)
{
    const char* folder = std::getenv("CORVELLA_ROUNDTRIP_DIR");
    if (!folder)
        GTEST_SKIP() << "run by tests/tags/roundtrip.py";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".mp3")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    const auto writeShown = [&](const fs::path& file, const char* extension) {
        std::ostringstream shown;
        for (const std::string& text : Shown())
            shown << text << "\n";
        std::ofstream(fs::path(file).replace_extension(extension), std::ios::binary) << shown.str();
    };
    const auto editAndSave = [&](const fs::path& file, const char* editExtension) {
        std::ifstream edits(fs::path(file).replace_extension(editExtension));
        for (std::string line; std::getline(edits, line);)
            ApplyEdit(dlg_.m_genreCombo.m_hWnd, line, [&](int control, const char* text) { Type(control, text); });
        Command(ID_FILE_SAVE);
        Command(ID_ACTION_UNDO);  // what a refused save left in the fields, which the next row would ask about
    };
    const auto keepCopy = [](const fs::path& file, const char* extension) {
        ::CopyFileA(file.string().c_str(), fs::path(file).replace_extension(extension).string().c_str(), FALSE);
    };

    for (const fs::path& file : files) {
        const int row = dlg_.m_fileList.GetItemCount();
        AddRow(file.string());
        SelectRow(row);
        writeShown(file, ".shown");
        ui::MessageBoxAnswerer boxes;
        Command(ID_FILE_SAVE);
        keepCopy(file, ".unchanged");
        editAndSave(file, ".edit");
        keepCopy(file, ".edited");
        dlg_.m_fileList.SetItemState(row, 0, LVIS_SELECTED);
        SelectRow(row);
        writeShown(file, ".reshown");
        editAndSave(file, ".edit2");
        std::ofstream seen(fs::path(file).replace_extension(".boxes"), std::ios::binary);
        for (const ui::MessageBoxSeen& box : boxes.Seen())
            seen << box.caption << "|" << box.text << "\n";
    }
}

} // namespace
