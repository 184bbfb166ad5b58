#include "winlib/Dialog.h"
#include "winlib/WinApp.h"

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (!rControl.m_hWnd)
        rControl.SubclassWindow(pDX->PrepareCtrl(nIDC));
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    // Only WM_INITDIALOG comes here for us: from then on the subclassed window procedure
    // sees every message first and this procedure is reached only for default processing.
    if (message != WM_INITDIALOG || FromHandlePermanent(hWnd))
        return FALSE;
    CDialog* dialog = reinterpret_cast<CDialog*>(lParam);
    dialog->SubclassWindow(hWnd);
    try {
        return dialog->OnInitDialog();
    } catch (...) {
        return TRUE;
    }
}

BOOL CDialog::Create(HWND hWndParent)
{
    HWND hWnd = ::CreateDialogParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_nIDTemplate), hWndParent,
                                     &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    return hWnd != nullptr;
}

// Without a parent of its own a modal dialog belongs to the main window (none while that is the one
// being run), which takes no input until the dialog ends.
INT_PTR CDialog::DoModal()
{
    CWnd* mainWnd = AfxGetMainWnd();
    HWND owner = mainWnd && mainWnd != this ? mainWnd->m_hWnd : nullptr;
    if (!Create(owner))
        return -1;
    ShowWindow(SW_SHOW);  // as the system's modal dialogs are, whatever the template's style
    if (owner)
        ::EnableWindow(owner, FALSE);
    INT_PTR result = RunModalLoop();
    if (owner) {
        ::EnableWindow(owner, TRUE);
        ::SetActiveWindow(owner);
    }
    return result;
}

INT_PTR CDialog::RunModalLoop()
{
    m_bContinueModal = TRUE;
    m_nModalResult = -1;
    MSG msg;
    while (m_bContinueModal && ::IsWindow(m_hWnd)) {
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got == -1)
            break;
        if (!WalkPreTranslateTree(m_hWnd, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    DestroyWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bContinueModal = FALSE;
    ::ShowWindow(m_hWnd, SW_HIDE);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    return ::IsDialogMessageW(m_hWnd, pMsg);
}
