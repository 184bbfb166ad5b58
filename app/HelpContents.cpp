#include "app/MainDlg.h"
#include <htmlhelp.h>
#include <string>

namespace {

// The help file beside the program file, whatever that is called, opened at its start page.
// Empty when the program's own path cannot be had whole.
std::string HelpContentsPath()
{
    char program[MAX_PATH];
    DWORD length = ::GetModuleFileNameA(nullptr, program, MAX_PATH);
    if (!length || length >= MAX_PATH)
        return {};
    std::string path(program, length);
    return path.substr(0, path.find_last_of('\\') + 1) + "quenlo.chm::/index.html";
}

} // namespace

// The help window has no owner: it does not stay above the dialog, and the program never closes it.
void CMainDlg::OnHelpContents()
{
    const std::string path = HelpContentsPath();
    if (!path.empty())
        ::HtmlHelpA(nullptr, path.c_str(), HH_DISPLAY_TOC, 0);
}
