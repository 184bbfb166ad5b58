// Preview playback through an MCI window, a child of the dialog that opens the file and plays it.
#include "app/MainDlg.h"
#include "winlib/FilePath.h"
#include <vfw.h>

// Greyed out in the list's menu without a selected row.
void CMainDlg::OnPlay()
{
    int row = m_fileList.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    CString path = m_fileList.GetItemText(row, 0);
    OnStop();
    // Errors opening or playing the file are shown by the MCI window itself. MCI opens no path longer
    // than MAX_PATH: such a file is played by its short name.
    m_hPlayerWnd = ::MCIWndCreateW(m_hWnd, AfxGetInstanceHandle(), WS_CHILD | MCIWNDF_NOMENU,
                                   ShortFileSystemPath(path.Str()).c_str());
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
    wchar_t playing[MAX_PATH] = L"";
    if (!m_hPlayerWnd || !path)
        return;
    MCIWndGetFileName(m_hPlayerWnd, playing, MAX_PATH);
    if (::lstrcmpiW(playing, ShortFileSystemPath(path).c_str()) == 0)
        OnStop();
}
