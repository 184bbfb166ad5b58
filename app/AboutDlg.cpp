/*
 * Shows the About box modally for the main window's command, giving its link control the maker's
 * web address before the dialog initialises.
 */
#include "app/AboutDlg.h"
#include "app/MainDlg.h"
#include "res/resource.h"

const char kMakerWebAddress[] = "http://dunmarrow.example";

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX)
{
}

BOOL CAboutDlg::OnInitDialog()
{
    m_webLink.SubclassDlgItem(IDC_WEBLINK, this);
    m_webLink.m_target = kMakerWebAddress;
    CDialog::OnInitDialog();
    return TRUE;
}

void CMainDlg::OnAbout()
{
    CAboutDlg about;
    about.DoModal();
}
