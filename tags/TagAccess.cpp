#include "tags/TagFields.h"
#include "app/MainDlg.h"
#include "app/ProgramMessage.h"
#include "res/resource.h"
#include "tags/GenreList.h"
#include "tags/TagSave.h"

const TagField kTagFields[kTagFieldCount] = {
    {IDC_TITLE, 0}, {IDC_ARTIST, 0}, {IDC_ALBUM, 0}, {IDC_YEAR, 4}, {IDC_COMMENT, 0},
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

// The fields belong to the path the row gave; why a tag could not be read goes with that file.
void CMainDlg::LinkCurrentFile(LPCSTR path)
{
    m_tag.Clear();
    m_tag.Link(path, ID3TT_ID3V2);
    std::string unreadable;
    const ShownTag shown = ReadShownTagOfFile(path, &unreadable);
    m_edits.Load(path, shown, unreadable);
    ShowFields();
    if (!unreadable.empty() && m_statusBar.m_hWnd)
        m_statusBar.SetText(CouldNotBeRead(path, unreadable.c_str()), 0, 0);
}

// Only what the user changed is written; a file the save cannot keep whole is left untouched, and so
// is one whose tag could not be read (what it holds was never shown); the fields keep the edits. What
// was loaded follows the file on disk: the new tag once it is in place, checked or not.
bool CMainDlg::WriteTagFields()
{
    if (!m_edits.HasFile())
        return false;
    const EditedFile& file = m_edits.Files().front();
    const std::string path = file.path;
    if (!file.unreadable.empty()) {
        ProgramMessageBox(CouldNotBeRead(path.c_str(), file.unreadable.c_str()) +
                              " Its tag was not saved; select the file again once it can be read.",
                          MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const TagEdit edit = m_edits.Edit();
    if (edit.Any()) {
        const SaveOutcome outcome = SaveTagEdit(path, file.loaded, edit);
        if (outcome.kind == SaveOutcome::Saved || outcome.kind == SaveOutcome::SavedUnchecked)
            m_edits.Saved(path, outcome.result);
        if (outcome.kind == SaveOutcome::Refused)
            ReportTagRefused(path.c_str(), outcome.refusal);
        else if (outcome.kind == SaveOutcome::NotMp3)
            ReportNotAnMp3(path.c_str());
        else if (outcome.kind != SaveOutcome::Saved)
            ReportSaveFailure(path.c_str(), outcome);
        if (outcome.kind != SaveOutcome::Saved && outcome.kind != SaveOutcome::SavedUnchecked)
            return false;
    }
    ShowEditState();
    m_statusBar.SetText(m_edits.SavedNotice().c_str(), 0, 0);
    return true;
}
