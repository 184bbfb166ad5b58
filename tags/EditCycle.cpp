#include "app/MainDlg.h"
#include "res/resource.h"
#include "tags/TagFields.h"

namespace {
bool ChangesSelection(const NMLISTVIEW& change)
{
    return (change.uChanged & LVIF_STATE) && ((change.uOldState ^ change.uNewState) & LVIS_SELECTED);
}
} // namespace

int CMainDlg::FieldOfControl(HWND control) const
{
    for (int field = 0; field < kTagFieldCount; ++field)
        if (control && control == GetDlgItem(kTagFields[field].control))
            return field;
    return control && control == m_genreCombo.m_hWnd ? kGenreFieldIndex : -1;
}

// The list's own selection may move freely while nothing is unsaved, while the list moves rows itself
// (a sort, a row drag: the same file stays loaded) and when the dialog selects a row after the
// question. Otherwise the change is kept from the list and the question comes once the list has
// finished with the key or click; Cancel then leaves the selection as it was.
void CMainDlg::OnItemChangingFileList(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (!ChangesSelection(*change) || m_bChoosingRow || m_fileList.MovesRowsItself() || !m_edits.IsChanged())
        return;
    *pResult = TRUE;
    if (!(change->uNewState & LVIS_SELECTED) || m_bAsking)
        return;
    if (m_nRowAsked < 0)
        ::PostMessageW(m_hWnd, WM_ASKBEFORELEAVING, 0, 0);
    m_nRowAsked = change->iItem;
}

LRESULT CMainDlg::OnAskBeforeLeaving(WPARAM, LPARAM)
{
    const int row = m_nRowAsked;
    m_nRowAsked = -1;
    if (row >= 0 && row < m_fileList.GetItemCount() && ConfirmLeavingEdits())
        ChooseRow(row);
    return 0;
}

void CMainDlg::ChooseRow(int row)
{
    m_bChoosingRow = true;
    m_fileList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_bChoosingRow = false;
    m_fileList.EnsureVisible(row, FALSE);
    LinkCurrentFile(m_fileList.GetItemText(row, 0));
}

// A click on the row of the file being edited keeps its unsaved edits; without any it loads the file
// anew.
void CMainDlg::OnClickFileList(NMHDR*, LRESULT*)
{
    CPoint point(static_cast<LPARAM>(::GetMessagePos()));
    m_fileList.ScreenToClient(&point);
    int row = m_fileList.HitTestCell(point, nullptr);
    if (row < 0)
        return;
    const CString path = m_fileList.GetItemText(row, 0);
    const bool loadedAgain = m_edits.Edits(path.Str());
    if (m_edits.IsChanged() && loadedAgain && m_edits.Files().front().unreadable.empty())
        return;
    m_fileList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // A file that could not be read is read again on a click, once the edits typed over it are answered for.
    if (!m_edits.IsChanged() || (loadedAgain && ConfirmLeavingEdits()))
        LinkCurrentFile(path);
}

// A row the user selected is loaded (with unsaved edits the selection only moves after the question);
// rows moved by the list itself keep the file that is loaded.
void CMainDlg::OnItemChangedFileList(NMHDR* pNMHDR, LRESULT*)
{
    const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (!ChangesSelection(*change))
        return;
    UpdateCommandStates();
    if ((change->uNewState & LVIS_SELECTED) && !m_bChoosingRow && !m_fileList.MovesRowsItself())
        LinkCurrentFile(m_fileList.GetItemText(change->iItem, 0));
}

bool CMainDlg::ConfirmLeavingEdits()
{
    if (!m_edits.IsChanged())
        return true;
    if (m_bAsking)
        return false;
    m_bAsking = true;
    // Owned by the window, which takes no input while the question is open.
    const int answer = ::MessageBoxW(m_hWnd, ToWide(m_edits.SaveQuestion()).c_str(), L"Corvella",
                                     MB_YESNOCANCEL | MB_ICONQUESTION);
    m_bAsking = false;
    if (answer == IDYES)
        return WriteTagFields();
    return answer == IDNO;
}

void CMainDlg::OnSaveFile()
{
    if (!m_edits.HasFile())
        return;
    StopPlaybackOf(m_edits.Files().front().path.c_str());
    WriteTagFields();
}

void CMainDlg::OnUndo()
{
    m_edits.RestoreAll();
    ShowFields();
}

// Enter in a field (the genre box closed) saves; in the list it is the list's own.
void CMainDlg::OnOK()
{
    if (FieldOfControl(::GetFocus()) >= 0)
        OnSaveFile();
}

// Esc puts back what the field held when its file was loaded or last saved. The program ends only
// by Exit, the close box or Alt+F4.
void CMainDlg::OnCancel()
{
    const int field = FieldOfControl(::GetFocus());
    if (field < 0)
        return;
    m_edits.Restore(field);
    ShowField(field);
    if (field != kGenreFieldIndex)
        ::SendMessageW(GetDlgItem(kTagFields[field].control), EM_SETSEL, 0, -1);
}

void CMainDlg::OnClose()
{
    if (ConfirmLeavingEdits())
        EndDialog(IDCANCEL);
}

// The field shows what the session takes of the text (a year its digits), the caret after it.
void CMainDlg::OnFieldChanged(UINT nID)
{
    const int field = FieldOfControl(GetDlgItem(static_cast<int>(nID)));
    if (field < 0 || field == kGenreFieldIndex)
        return;
    HWND control = GetDlgItem(static_cast<int>(nID));
    const std::string typed = GetWindowTextString(control).Str();
    const std::string taken = m_edits.Type(field, typed);
    if (taken != typed) {
        ::SetWindowTextW(control, ToWide(taken).c_str());
        const WPARAM end = ToWide(taken).size();
        ::SendMessageW(control, EM_SETSEL, end, static_cast<LPARAM>(end));
    }
    ShowEditState();
}

void CMainDlg::OnGenrePicked()
{
    m_edits.PickGenre(m_genreCombo.GetCurSel());
    ShowEditState();
}

void CMainDlg::ShowField(int field)
{
    if (field == kGenreFieldIndex) {
        // Not every list box clears its selection when asked for an entry it does not have: -1 does.
        m_genreCombo.SetCurSel(m_edits.GenreEntry());
        return;
    }
    ::SetWindowTextW(GetDlgItem(kTagFields[field].control), ToWide(m_edits.Text(field)).c_str());
}

// Without a file the fields take no typing: nothing could be saved, and the next file would replace it.
void CMainDlg::ShowFields()
{
    for (int field = 0; field <= kGenreFieldIndex; ++field) {
        ShowField(field);
        ::EnableWindow(field == kGenreFieldIndex ? m_genreCombo.m_hWnd : GetDlgItem(kTagFields[field].control),
                       m_edits.HasFile());
    }
    ShowEditState();
    UpdateCommandStates();
}

// The caption tells the file and whether it has unsaved changes; a notice of the last save stays
// until the next edit or file.
void CMainDlg::ShowEditState()
{
    ::SetWindowTextW(m_hWnd, ToWide(m_edits.Caption("Corvella")).c_str());
    ShowStatusHint();
}
