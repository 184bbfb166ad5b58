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

void ReportTagNotSaved(const char* path)
{
    CString message = CString("The tag was not saved to the file ") + path + ".";
    ProgramMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

void ReportTagRefused(const char* path, const std::string& reason)
{
    CString message = CString("Corvella did not save the tag of the file ") + path + ", because " + reason.c_str() +
                      ".\n\nSaving would have lost or changed other data in the file, so it was left as it was.";
    ProgramMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

// The tag object's GetFileName copies the name into a buffer of MAX_PATH bytes inside the object,
// which a longer path overruns: the path the row gave is the one kept.
void CMainDlg::LinkCurrentFile(LPCSTR path)
{
    m_tag.Clear();
    m_tag.Link(path, ID3TT_ID3V2);
    m_edits.Load(path, ReadShownTagOfFile(path));
    ShowFields();
}

// Only what the user changed is written; a file the save cannot keep whole is left untouched, and
// the fields keep the edits.
bool CMainDlg::WriteTagFields()
{
    if (!m_edits.HasFile())
        return false;
    const std::string path = m_edits.Files().front().path;
    const TagEdit edit = m_edits.Edit();
    if (edit.Any()) {
        const SaveOutcome outcome = SaveTagEdit(path, m_edits.Files().front().loaded, edit);
        if (outcome.kind == SaveOutcome::Refused) {
            ReportTagRefused(path.c_str(), outcome.refusal);
            return false;
        }
        if (outcome.kind != SaveOutcome::Saved) {
            ReportTagNotSaved(path.c_str());
            return false;
        }
        m_edits.Saved(path, outcome.result);
    }
    ShowEditState();
    m_statusBar.SetText(m_edits.SavedNotice().c_str(), 0, 0);
    return true;
}
