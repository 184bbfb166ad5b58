#include "app/MainDlg.h"
#include "app/ProgramMessage.h"
#include "winlib/FileDialog.h"
#include <vector>

namespace {
// Room, in characters, for what a multiple selection in the open-file dialog gives back: a folder of
// the longest path the system allows and as many names as the list takes, each of the longest
// length a file system allows.
const DWORD kNameBufferSize = 32768 + CFileListCtrl::kMaxFiles * 256;

std::vector<std::wstring> ChosenPaths(const CFileDialog& dialog)
{
    std::vector<std::wstring> paths;
    for (POSITION pos = dialog.GetStartPosition(); pos;)
        paths.push_back(dialog.GetNextPathName(pos));
    return paths;
}
}

void CMainDlg::OnNewFileList()
{
    if (m_fileList.GetItemCount() == 0)
        return;
    if (!AskYesNo("Would you like to create a new list of files to edit?") || !ConfirmLeavingEdits())
        return;
    m_fileList.DeleteAllItems();
    // The next addition starts a fresh image list, so the icons of the old rows go too.
    m_fileList.SetImageList(nullptr, LVSIL_SMALL);
    m_fileList.m_imageList.DeleteImageList();
    m_fileList.m_bImageListReady = false;
    ClearFieldsShowingNone();
}

void CMainDlg::OnAddFiles()
{
    std::vector<wchar_t> names(kNameBufferSize, L'\0');
    CFileDialog dialog(OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, L"MP3 Files (*.mp3)|*.mp3||", m_hWnd);
    dialog.m_ofn.lpstrFile = names.data();
    dialog.m_ofn.nMaxFile = kNameBufferSize;
    dialog.m_ofn.lpstrTitle = L"Add Files to Edit";
    if (dialog.DoModal() != IDOK) {
        if (::CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
            ProgramMessageBox("So many files were chosen that their names did not fit. Please add them in smaller "
                              "batches.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    if (!m_fileList.m_bImageListReady)
        m_fileList.EnsureImageList();
    m_fileList.AddFileRows(ChosenPaths(dialog));
}

// Greyed out without a selected row. The edits of the file whose row goes are asked about first.
void CMainDlg::OnRemoveFile()
{
    if (m_fileList.GetNextItem(-1, LVNI_SELECTED) < 0)
        return;
    if (!AskYesNo("Would you like to remove selected files from the list?") || !ConfirmLeavingEdits())
        return;
    for (int row = m_fileList.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_fileList.GetNextItem(-1, LVNI_SELECTED))
        m_fileList.DeleteItem(row);
    ClearFieldsShowingNone();
}

void CMainDlg::OnExit()
{
    if (ConfirmLeavingEdits())
        DestroyWindow();
}
