#include "tags/TagFields.h"
#include "app/ProgramMessage.h"
#include "res/resource.h"
#include "tags/GenreList.h"
#include "tags/TagSave.h"

const TagField kTagFields[kTagFieldCount] = {
    {IDC_TITLE, &CMainDlg::m_strTitle, 30},
    {IDC_ARTIST, &CMainDlg::m_strArtist, 30},
    {IDC_ALBUM, &CMainDlg::m_strAlbum, 30},
    {IDC_YEAR, &CMainDlg::m_strYear, 4},
    {IDC_COMMENT, &CMainDlg::m_strComment, 28},
};

namespace {

void ReportSaveFailure(const char* path, const SaveOutcome& outcome)
{
    const std::string reason = FailureReason(outcome.error);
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

void ReportNotAnMp3(const char* path)
{
    ProgramMessageBox(CString(path) + " is not an MP3 file; its tag was not saved.", MB_OK | MB_ICONEXCLAMATION);
}

// The same words as the status bar showed when the file was selected.
CString CouldNotBeRead(const char* path, const CString& reason)
{
    return CString(path) + " could not be read: " + reason + ".";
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
    std::string unreadable;
    m_loadedTag = tag.GetFileName() ? ReadShownTagOfFile(tag.GetFileName(), &unreadable) : ShownTag{};
    m_strUnreadable = unreadable;
    if (m_strUnreadable.IsEmpty())
        ShowStatusHint();
    else if (m_statusBar.m_hWnd)
        m_statusBar.SetText(CouldNotBeRead(tag.GetFileName(), m_strUnreadable), 0, 0);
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

// Only what the user changed is written; a file the save cannot keep whole is left untouched, and so
// is one whose tag could not be read (what it holds was never shown). What was loaded follows the file
// on disk: the new tag once it is in place, checked or not.
void CMainDlg::WriteTagFields(unsigned short genre)
{
    const char* path = m_tag.GetFileName();
    if (!m_strUnreadable.IsEmpty()) {
        ProgramMessageBox(CouldNotBeRead(path, m_strUnreadable) +
                              " Its tag was not saved; select the file again once it can be read.",
                          MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const TagEdit edit = EditSinceLoad(genre);
    if (!edit.Any())
        return;
    const SaveOutcome outcome = SaveTagEdit(path, m_loadedTag, edit);
    if (outcome.kind == SaveOutcome::Saved || outcome.kind == SaveOutcome::SavedUnchecked)
        m_loadedTag = outcome.result;
    if (outcome.kind == SaveOutcome::Refused)
        ReportTagRefused(path, outcome.refusal);
    else if (outcome.kind == SaveOutcome::NotMp3)
        ReportNotAnMp3(path);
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
