#pragma once
// The About box: the program's icon, name and version, its maker, the rights notice and the maker's
// web address as a link.
#include "app/StaticLink.h"
#include "winlib/Dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override = default;

    CStaticLink m_webLink;

protected:
    BOOL OnInitDialog() override;
};

// The maker's web address, shown in the About box and opened by its link.
extern const char kMakerWebAddress[];
