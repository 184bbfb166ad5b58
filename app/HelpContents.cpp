#include "app/MainDlg.h"
#include <htmlhelp.h>
#include <string>

namespace {

// The help file beside the program file, whatever that is called, opened at its start page.
std::string HelpContentsPath()
{
    const std::string program = AfxGetModulePath().Str();
    return program.substr(0, program.find_last_of('\\') + 1) + "quenlo.chm::/index.html";
}

} // namespace

// The help window has no owner: it does not stay above the dialog, and the program never closes it.
void CMainDlg::OnHelpContents()
{
    ::HtmlHelpW(nullptr, ToWide(HelpContentsPath()).c_str(), HH_DISPLAY_TOC, 0);
}
