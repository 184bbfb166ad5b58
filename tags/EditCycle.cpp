#include "app/MainDlg.h"
#include "app/ProgramMessage.h"

namespace {

bool ListHoldsFile(const CListCtrl& list, const char* path)
{
    if (!path)
        return false;
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, 0) == path)
            return true;
    return false;
}

} // namespace

void CMainDlg::OnClickFileList(NMHDR*, LRESULT*)
{
    CPoint point(static_cast<LPARAM>(::GetMessagePos()));
    m_fileList.ScreenToClient(&point);
    int row = m_fileList.HitTestCell(point, nullptr);
    if (row < 0)
        return;
    m_fileList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    LinkCurrentFile(m_fileList.GetItemText(row, 0));
}

void CMainDlg::OnItemChangedFileList(NMHDR* pNMHDR, LRESULT*)
{
    const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED))
        LinkCurrentFile(m_fileList.GetItemText(change->iItem, 0));
}

// The fields belong to the file loaded last; once its row has left the list the user can no longer
// tell which file that is, and before the first load there is none.
void CMainDlg::OnSaveFile()
{
    StopPlaybackOf(m_tag.GetFileName());
    if (!ListHoldsFile(m_fileList, m_tag.GetFileName())) {
        ProgramMessageBox("Select a file in the list before saving.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    TakeTagFieldsFromControls();
    WriteTagFields(static_cast<unsigned short>(m_genreCombo.GetCurSel()));
}

void CMainDlg::OnUndo()
{
    UpdateData(FALSE);
    SelectGenreOf(m_loadedTag);
}
