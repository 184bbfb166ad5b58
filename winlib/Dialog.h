#pragma once
// CDialog: a dialog from a resource template, modal or modeless, with field exchange.
#include "winlib/Wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate;   // TRUE: from the controls into the members
    CWnd* m_pDlgWnd;

    HWND PrepareCtrl(int nIDC) { return m_pDlgWnd->GetDlgItem(nIDC); }
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

    INT_PTR DoModal();
    // Creates the dialog modeless; the caller pumps messages.
    BOOL Create(HWND hWndParent = nullptr);
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    virtual BOOL OnInitDialog();

protected:
    virtual void DoDataExchange(CDataExchange*) {}
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR RunModalLoop();

    UINT m_nIDTemplate;
    BOOL m_bContinueModal = FALSE;
    int m_nModalResult = -1;
};
