/*
 * Sets up and runs the main window. OnInitDialog builds the menu, bars, icons, list column and
 * genre list at the window's display scale, then records the template layout that resizing works
 * from. Key presses pass through IsAcceleratorFor before the accelerator table, so edit controls
 * keep their own Delete and Ctrl+Z. A scale change moves the window, then rescales fonts, column,
 * icons and toolbar and re-greys commands. m_nDpi, m_nFontDpi and m_nFontHeight carry the scale
 * between these steps.
 */
#include "app/MainDlg.h"
#include "res/resource.h"
#include "tags/GenreList.h"
#include "tags/TagFields.h"
#include "winlib/Dpi.h"

namespace {
// Reads lfHeight of the font a control reports; it stays 0 if GetObjectW fills nothing.
int FontHeightOf(LRESULT font)
{
    LOGFONTW info{};
    ::GetObjectW(reinterpret_cast<HFONT>(font), sizeof info, &info);
    return info.lfHeight;
}
}

// This icon is replaced by SetWindowIcons once the window's scale is known.
CMainDlg::CMainDlg()
    : CDialog(IDD_CORVELLA_DIALOG),
      m_hIcon(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME)))
{
}

CMainDlg::~CMainDlg() = default;

void CMainDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GENRE, m_genreCombo);
    DDX_Control(pDX, IDC_FILELIST, m_fileList);
}

BOOL CMainDlg::PreTranslateMessage(MSG* pMsg)
{
    if (IsAcceleratorFor(*pMsg) && ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

bool CMainDlg::IsAcceleratorFor(const MSG& msg) const
{
    if (!m_hAccelTable || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN))
        return false;
    // Delete is translated only for the list, so in a field it deletes text rather than removing
    // rows.
    if (msg.wParam == VK_DELETE)
        return msg.hwnd == m_fileList.m_hWnd;
    wchar_t className[16] = L"";
    ::GetClassNameW(msg.hwnd, className, 16);
    // Only Z aimed at an Edit control is kept from the table, so Ctrl+Z undoes typing there; every
    // other key, in any control, may become a command.
    return msg.wParam != 'Z' || ::lstrcmpiW(className, L"Edit") != 0;
}

BEGIN_MESSAGE_MAP(CMainDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_COMMAND(ID_FILE_NEWLIST, OnNewFileList)
    ON_COMMAND(ID_FILE_ADD, OnAddFiles)
    ON_COMMAND(ID_FILE_REMOVE, OnRemoveFile)
    ON_COMMAND(ID_FILE_EXIT, OnExit)
    ON_WM_CLOSE()
    ON_NOTIFY(NM_CLICK, IDC_FILELIST, OnClickFileList)
    ON_COMMAND(ID_TOOLBAR_SAVE, OnSaveFile)
    ON_COMMAND(ID_ACTION_UNDO, OnUndo)
    ON_NOTIFY(LVN_ITEMCHANGING, IDC_FILELIST, OnItemChangingFileList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_FILELIST, OnItemChangedFileList)
    ON_MESSAGE(WM_ASKBEFORELEAVING, OnAskBeforeLeaving)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_TITLE, IDC_YEAR, OnFieldChanged)
    ON_CONTROL(CBN_SELCHANGE, IDC_GENRE, OnGenrePicked)
    ON_COMMAND(ID_FILE_SAVE, OnSaveFile)
    ON_COMMAND(ID_PLAY, OnPlay)
    ON_COMMAND(ID_PAUSE, OnPause)
    ON_COMMAND(ID_STOP, OnStop)
    ON_COMMAND(ID_HELP_ABOUT, OnAbout)
    ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
END_MESSAGE_MAP()

BOOL CMainDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_nDpi = m_nFontDpi = GetWindowDpi(m_hWnd);
    // The fields' font height at the starting scale is the base that ScaleFontsTo scales from.
    m_nFontHeight = FontHeightOf(::SendMessageW(GetDlgItem(IDC_TITLE), WM_GETFONT, 0, 0));
    for (const TagField& field : kTagFields)
        ::SendMessageW(GetDlgItem(field.control), EM_LIMITTEXT, field.longestTyped, 0);
    m_hAccelTable = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    AttachMenuBar();
    CreateStatusBar();
    CreateToolBar();
    SetWindowIcons();
    SetUpFileListColumn();
    ShowStatusHint();
    FillGenreCombo();
    m_hPlayerWnd = nullptr;
    // Recorded after the menu bar and both bars exist, so the client area it keeps is the one the
    // controls are laid out in.
    RecordTemplateLayout();
    ShowFields();
    m_genreCombo.SetCurSel(0);
    return TRUE;
}

void CMainDlg::AttachMenuBar()
{
    CMenu menu;
    // The window owns the menu once SetMenu succeeds; Detach stops CMenu destroying it.
    if (menu.LoadMenu(IDR_MAINMENU) && ::SetMenu(m_hWnd, menu))
        menu.Detach();
}

void CMainDlg::SetWindowIcons()
{
    // Shared icons: the system keeps one of each size, so none is destroyed here.
    const auto iconOfSize = [this](int metric) {
        // Each size is loaded for the window's own scale, not the system's.
        const int size = GetSystemMetricForDpi(metric, m_nDpi);
        return static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, size,
                                               size, LR_SHARED));
    };
    m_hIcon = iconOfSize(SM_CXICON);
    SetIcon(m_hIcon, TRUE);
    SetIcon(iconOfSize(SM_CXSMICON), FALSE);
}

void CMainDlg::SetUpFileListColumn()
{
    m_fileList.InsertColumn(0, "Files to edit", LVCFMT_LEFT, ScaleToDpi(193, m_nDpi));
    m_fileList.SetExtendedStyle(m_fileList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP |
                                LVS_EX_GRIDLINES);
    m_fileList.KeepColumnFillingWidth(0);
}

void CMainDlg::ClearFieldsShowingNone()
{
    m_edits.Close();
    ShowFields();
}

void CMainDlg::UpdateCommandStates()
{
    const bool fileLoaded = m_edits.HasFile();
    const bool rowSelected = m_fileList.GetNextItem(-1, LVNI_SELECTED) >= 0;
    const struct {
        UINT command;
        bool enabled;
    } commands[] = {{ID_FILE_SAVE, fileLoaded}, {ID_TOOLBAR_SAVE, fileLoaded}, {ID_FILE_REMOVE, rowSelected}};
    for (const auto& command : commands) {
        ::EnableMenuItem(::GetMenu(m_hWnd), command.command, command.enabled ? MF_ENABLED : MF_GRAYED);
        // The toolbar is absent while being recreated or if its creation failed.
        if (m_toolBar.m_hWnd)
            m_toolBar.SendMessage(TB_ENABLEBUTTON, command.command, command.enabled);
    }
}

// Minimised, the window shows the application icon centred in its client area.
void CMainDlg::OnPaint()
{
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
    CRect rect;
    GetClientRect(rect);
    // Centres the icon: a 40-pixel-wide client area with a 32-pixel icon gives x = (40 - 32 + 1) /
    // 2 = 4.
    int x = (rect.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    int y = (rect.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

// The window takes the rectangle Windows suggests, lays its controls out at the new scale and sizes
// its own parts for it; the flat header and the row drag take theirs from the window each time they
// draw. The column keeps its share of the list.
LRESULT CMainDlg::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    Default();  // the dialog manager's own scaling, where Windows has it
    const UINT oldDpi = m_nDpi;
    // The column width is read before the window moves, because the move may already resize the
    // list.
    const int column = m_fileList.GetColumnWidth(0);
    m_nDpi = LOWORD(wParam);
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    ::SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    ScaleFontsTo(m_nDpi);
    // Keeps the column's share: 193 pixels at 96 dpi becomes MulDiv(193, 144, 96) = 290 at 144
    // dpi.
    m_fileList.SetColumnWidth(0, ::MulDiv(column, m_nDpi, oldDpi));
    SetWindowIcons();
    // Recreated rather than resized, so CreateToolBar picks pictures drawn for the new scale.
    m_toolBar.DestroyWindow();
    CreateToolBar();
    UpdateCommandStates();
    return 0;
}

// Windows 10 from 1703 scales a dialog's fonts and controls itself for a window aware of each
// monitor's scale; where the font did not change with the scale (older Windows, Wine), the program
// gives the controls the fields' font at the new scale.
void CMainDlg::ScaleFontsTo(UINT dpi)
{
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(GetDlgItem(IDC_TITLE), WM_GETFONT, 0, 0)), sizeof font, &font);
    // The height the font should have now: -12 at 96 dpi gives MulDiv(-12, 144, 96) = -18 at 144
    // dpi.
    const int expected = ::MulDiv(m_nFontHeight, static_cast<int>(dpi), static_cast<int>(m_nFontDpi));
    m_nFontDpi = dpi;
    m_nFontHeight = expected;
    // Windows already scaled the font, so the controls keep theirs.
    if (font.lfHeight == expected)
        return;
    font.lfHeight = expected;
    CFont previous;
    // The old scaled font is held until the children have switched to the new one, and only then
    // destroyed at scope end.
    previous.Attach(m_scaledFont.Detach());
    m_scaledFont.CreateFontIndirect(&font);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_scaledFont.m_hObject), TRUE);
}

HCURSOR CMainDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}
