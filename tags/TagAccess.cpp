#include "tags/TagFields.h"
#include "app/ProgramMessage.h"
#include "res/resource.h"
#include "tags/GenreList.h"
#include "tags/TagSave.h"
#include <cwctype>

const TagField kTagFields[kTagFieldCount] = {
    {IDC_TITLE, &CMainDlg::m_strTitle, 30},
    {IDC_ARTIST, &CMainDlg::m_strArtist, 30},
    {IDC_ALBUM, &CMainDlg::m_strAlbum, 30},
    {IDC_YEAR, &CMainDlg::m_strYear, 4},
    {IDC_COMMENT, &CMainDlg::m_strComment, 28},
};

namespace {

// The system's words for an error, to follow a colon within a sentence: the first letter small and
// no full stop. The two errors met most often get plain words.
std::string ReasonOf(DWORD error)
{
    if (error == ERROR_ACCESS_DENIED)
        return "access is denied";
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return "the file is used by another program";
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring reason(text ? text : L"", length);
    ::LocalFree(text);
    while (!reason.empty() && (iswspace(reason.back()) || reason.back() == L'.'))
        reason.pop_back();
    if (reason.empty())
        return "system error " + std::to_string(error);
    ::CharLowerBuffW(&reason[0], 1);
    return FromWide(reason).Str();
}

void ReportSaveFailure(const char* path, const SaveOutcome& outcome)
{
    const std::string reason = ReasonOf(outcome.error);
    CString message = outcome.kind == SaveOutcome::SavedUnchecked
                          ? CString("The tag was saved to ") + path + ", but the file could not be read back to check it: " +
                                reason.c_str() + "."
                          : CString("The tag was not saved to the file ") + path + ": " + reason.c_str() + ".";
    if (outcome.kind == SaveOutcome::FailedNotPutBack)
        message += "\n\nIts old tag could not be put back either, so the file may hold a part of the new one. Save again "
                   "to write the whole tag.";
    if (!outcome.leftCopy.empty())
        message += CString("\n\nThe copy made for the save could not be removed; you can delete it: ") +
                   outcome.leftCopy.c_str();
    ProgramMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

void ReportTagRefused(const char* path, const std::string& reason)
{
    CString message = CString("Corvella did not save the tag of the file ") + path + ", because " + reason.c_str() +
                      ".\n\nSaving would have lost or changed other data in the file, so it was left as it was.";
    ProgramMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void CMainDlg::LinkCurrentFile(LPCSTR path)
{
    m_tag.Clear();
    m_tag.Link(path, ID3TT_ID3V2);
    LoadTagFields(m_tag);
}

void CMainDlg::LoadTagFields(ID3_Tag& tag)
{
    ClearFieldsShowingNone();
    m_loadedTag = tag.GetFileName() ? ReadShownTagOfFile(tag.GetFileName()) : ShownTag{};
    SelectGenreOf(m_loadedTag);
    for (size_t field = 0; field < kTagFieldCount; ++field)
        this->*kTagFields[field].text = m_loadedTag.texts[field];
    UpdateData(FALSE);
}

TagEdit CMainDlg::EditSinceLoad(unsigned short genreEntry) const
{
    TagEdit edit;
    for (size_t field = 0; field < kTagFieldCount; ++field) {
        const std::string& text = (this->*kTagFields[field].text).Str();
        if (text != m_loadedTag.texts[field])
            edit.texts[field] = text;
    }
    const bool picked = genreEntry < kGenreEntryCount;  // CB_ERR arrives as 0xFFFF: nothing picked
    if (picked && genreEntry != GenreToIndex(m_loadedTag.genre))
        edit.genreEntry = genreEntry;
    return edit;
}

// Only what the user changed is written; a file the save cannot keep whole is left untouched. What was
// loaded follows the file on disk: the new tag once it is in place, checked or not.
void CMainDlg::WriteTagFields(unsigned short genre)
{
    const TagEdit edit = EditSinceLoad(genre);
    if (!edit.Any())
        return;
    const char* path = m_tag.GetFileName();
    const SaveOutcome outcome = SaveTagEdit(path, m_loadedTag, edit);
    if (outcome.kind == SaveOutcome::Saved || outcome.kind == SaveOutcome::SavedUnchecked)
        m_loadedTag = outcome.result;
    if (outcome.kind == SaveOutcome::Refused)
        ReportTagRefused(path, outcome.refusal);
    else if (outcome.kind != SaveOutcome::Saved)
        ReportSaveFailure(path, outcome);
}

// The framework's exchange would stop at the first field over its limit (only a text read from a tag
// can be) and leave the later fields untaken, losing their edits.
void CMainDlg::TakeTagFieldsFromControls()
{
    CDataExchange exchange(this, TRUE);
    int exceededLimit = 0;
    for (const TagField& field : kTagFields) {
        CString& text = this->*field.text;
        DDX_Text(&exchange, field.control, text);
        if (!exceededLimit && text.GetLength() > field.longestTyped)
            exceededLimit = field.longestTyped;
    }
    if (exceededLimit)
        AfxMessageBoxTextTooLong(exceededLimit);
}
