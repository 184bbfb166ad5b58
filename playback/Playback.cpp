// Preview playback through an MCI window, a child of the dialog that opens the file and plays it.
#include "app/MainDlg.h"
#include "app/ProgramMessage.h"
#include <vfw.h>

void CMainDlg::OnPlay()
{
    if (m_fileList.GetItemCount() == 0) {
        ProgramMessageBox("There are no files to play!", MB_OK);
        return;
    }
    int row = m_fileList.GetNextItem(-1, LVNI_SELECTED);
    CString path = row >= 0 ? m_fileList.GetItemText(row, 0) : CString();
    OnStop();
    // Errors opening or playing the file are shown by the MCI window itself.
    m_hPlayerWnd = ::MCIWndCreateA(m_hWnd, AfxGetInstanceHandle(), WS_CHILD | MCIWNDF_NOMENU, path);
    MCIWndPlay(m_hPlayerWnd);
    m_bPaused = FALSE;
}

void CMainDlg::OnPause()
{
    if (m_bPaused)
        MCIWndResume(m_hPlayerWnd);
    else
        MCIWndPause(m_hPlayerWnd);
    m_bPaused = !m_bPaused;
}

void CMainDlg::OnStop()
{
    MCIWndStop(m_hPlayerWnd);
    if (m_hPlayerWnd) {
        MCIWndDestroy(m_hPlayerWnd);
        m_hPlayerWnd = nullptr;
    }
}

void CMainDlg::StopPlaybackOf(LPCSTR path)
{
    char playing[MAX_PATH] = "";
    if (!m_hPlayerWnd || !path)
        return;
    MCIWndGetFileName(m_hPlayerWnd, playing, sizeof(playing));
    if (::lstrcmpiA(playing, path) == 0)
        OnStop();
}
