/*
 * Builds MP3 files from a test-written tag, silent audio frames and an optional trailer, adds them
 * as rows of the dialog's file list, and reads back what the six fields show. It also drives the
 * dialog by sending the same window messages that user actions send. Shown returns the fields in
 * the same order as FullTagShown, so the two can be compared directly.
 */
#include "tags/TagDialogTest.h"
#include "res/resource.h"
#include "support/Ui.h"

fixture::Bytes TagDialogTest::FullTag(const std::string& title)
{
    using namespace id3reader;
    return V2TagOf({TextFrame("TIT2", title), TextFrame("TPE1", title + " artist"), TextFrame("TALB", title + " album"),
                    TextFrame("TYER", "1999"), TextFrame("TCON", "(17)"), CommentFrame("", title + " comment")});
}

std::vector<std::string> TagDialogTest::FullTagShown(const std::string& title)
{
    // The genre code "(17)" from FullTag appears here as the name "Rock" in the genre box.
    return {title, title + " artist", title + " album", "1999", "Rock", title + " comment"};
}

std::string TagDialogTest::WriteTaggedFile(const std::string& name, const fixture::Bytes& tag,
                                           const fixture::Bytes& trailer)
{
    // File layout: tag first, then the audio frames, then the trailer, such as an ID3v1 tag.
    fixture::Bytes bytes = tag;
    fixture::Bytes audio = Audio();
    bytes.insert(bytes.end(), audio.begin(), audio.end());
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    std::string path = dir_.File(name);
    fixture::WriteFile(path, bytes);
    return path;
}

std::string TagDialogTest::AddTaggedFile(const std::string& name, const fixture::Bytes& tag,
                                         const fixture::Bytes& trailer)
{
    std::string path = WriteTaggedFile(name, tag, trailer);
    AddRow(path);
    return path;
}

void TagDialogTest::AddRow(const std::string& path)
{
    dlg_.m_fileList.EnsureImageList();
    EXPECT_TRUE(dlg_.m_fileList.AddFileRow(path.c_str())) << path;
}

std::vector<std::string> TagDialogTest::Shown() const
{
    return {FieldText(IDC_TITLE), FieldText(IDC_ARTIST), FieldText(IDC_ALBUM),
            FieldText(IDC_YEAR),  GenreShown(),          FieldText(IDC_COMMENT)};
}

std::string TagDialogTest::GenreShown() const
{
    int entry = dlg_.m_genreCombo.GetCurSel();
    // With no genre entry selected, the genre counts as an empty string.
    if (entry == CB_ERR)
        return "";
    wchar_t text[64] = L"";
    dlg_.m_genreCombo.SendMessage(CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(text));
    return FromWide(text).Str();
}

void TagDialogTest::PickGenre(int entry)
{
    dlg_.m_genreCombo.SetCurSel(entry);
    // SetCurSel does not raise CBN_SELCHANGE, so the notification is sent by hand, as a user's
    // pick would send it.
    dlg_.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GENRE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(dlg_.m_genreCombo.m_hWnd));
}

void TagDialogTest::ClickRow(int row)
{
    CRect rect = RowRect(row);
    // Clicks 20 pixels in from the row's left edge, halfway down the row.
    ui::Click(list_, CPoint(rect.left + 20, (rect.top + rect.bottom) / 2));
}

void TagDialogTest::Command(UINT id)
{
    dlg_.SendMessage(WM_COMMAND, id);
    // Pumps messages so that whatever the command posted is handled before the test checks the
    // result.
    ui::PumpMessages();
}
