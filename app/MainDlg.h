#pragma once
// The main window: the file list, the six tag fields and everything the program holds at run time.
#include "app/LabelToolBar.h"
#include "filelist/FileListCtrl.h"
#include "tags/EditSession.h"
#include "winlib/Dialog.h"
#include <id3/tag.h>
#include <array>
#include <vector>

// Posted when a selection by the user was kept from the list until the question about the unsaved
// changes is answered.
const UINT WM_ASKBEFORELEAVING = WM_APP + 24;

class CMainDlg : public CDialog {
public:
    CMainDlg();
    ~CMainDlg() override;

    BOOL OnInitDialog() override;

    ID3_Tag m_tag;
    CImageList m_toolHotImages;
    CImageList m_toolImages;
    CLabelToolBar m_toolBar;
    CStatusBarCtrl m_statusBar;
    // Right edges of the status bar's parts: one part across the whole bar.
    std::array<int, 1> m_statusParts{};
    CComboBox m_genreCombo;
    CFileListCtrl m_fileList;
    // The file the fields edit, what its tag showed and what the fields hold now.
    TagEditSession m_edits;
    HICON m_hIcon;
    // The display scale the window is drawn at; sizes in pixels are sizes at 96 dpi scaled by it.
    UINT m_nDpi = 96;
    CFont m_scaledFont;
    // The height (LOGFONT's lfHeight) of the fields' font for the scale it is at.
    UINT m_nFontDpi = 96;
    int m_nFontHeight = 0;
    HWND m_hPlayerWnd = nullptr;
    BOOL m_bPaused = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Enter in a field saves; Esc in a field puts back what the field held (tags/EditCycle.cpp).
    void OnOK() override;
    void OnCancel() override;

    void OnPaint();
    HCURSOR OnQueryDragIcon();

    // File list commands (app/FileListCommands.cpp)
    void OnNewFileList();
    void OnAddFiles();
    void OnRemoveFile();
    void OnExit();

    // Selection, save and undo (tags/EditCycle.cpp)
    void OnClickFileList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemChangingFileList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemChangedFileList(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnAskBeforeLeaving(WPARAM wParam, LPARAM lParam);
    void OnSaveFile();
    void OnUndo();
    void OnFieldChanged(UINT nID);
    void OnGenrePicked();
    void OnClose();

    // Preview playback (playback/Playback.cpp)
    void OnPlay();
    void OnPause();
    void OnStop();

    // About box and help (app/AboutDlg.cpp, app/HelpContents.cpp)
    void OnAbout();
    void OnHelpContents();

    DECLARE_MESSAGE_MAP()

public:
    // Tag access (tags/TagAccess.cpp)
    void LinkCurrentFile(LPCSTR path);
    // Saves what the user changed into the file; FALSE when the save failed and said why.
    bool WriteTagFields();

    // Genre list (tags/GenreList.cpp)
    void FillGenreCombo();

    // A save needs the file to itself: the player of that file stops first.
    void StopPlaybackOf(LPCSTR path);

private:
    // Empties the five fields on screen and shows "None" as the genre: no file is edited.
    void ClearFieldsShowingNone();
    // Puts what the edit session holds into the fields and the caption.
    void ShowFields();
    void ShowField(int field);
    void ShowEditState();
    // Save with no file, Remove File and Play with no row selected are greyed out.
    void UpdateCommandStates();
    // Asks before the fields' unsaved changes would be dropped: TRUE when they were saved or the user
    // chose to drop them, FALSE to keep everything as it is.
    bool ConfirmLeavingEdits();
    // Selects a row and loads its file once the user has answered for the edits.
    void ChooseRow(int row);
    // The tag field (0-4, or kGenreFieldIndex) a control is, or -1.
    int FieldOfControl(HWND control) const;
    // Keys an edit control uses itself (Delete, Ctrl+Z) go to it, Delete reaches the list alone.
    bool IsAcceleratorFor(const MSG& msg) const;
    void AttachMenuBar();
    void SetWindowIcons();
    void SetUpFileListColumn();

    // Toolbar and status bar (app/ToolAndStatusBars.cpp)
    void CreateStatusBar();
    void CreateToolBar();
    void ShowStatusHint();
    // The toolbar's pictures at `size`, from the drawing of `drawnSize`.
    void LoadToolPictures(CImageList& pictures, UINT bitmapId, int drawnSize, int size);
    void AddScaledDown(CImageList& drawn, int drawnSize, CImageList& pictures, int size);
    // Sizes the parts the program sizes itself for a new display scale.
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    void ScaleFontsTo(UINT dpi);

    // Layout of the resizable window (app/MainDlgLayout.cpp)
    void RecordTemplateLayout();
    void OnSize(UINT nType, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void LayOutControls(int cx, int cy);
    void SpanStatusBar();
    // Each control's rectangle as the template places it, at the scale m_nLayoutDpi.
    struct TemplatePlace {
        HWND hWnd;
        CRect rect;
    };
    std::vector<TemplatePlace> m_layout;
    CRect m_templateClient;
    UINT m_nLayoutDpi = 96;

    HACCEL m_hAccelTable = nullptr;
    // The row a selection by the user was kept from until the question about the edits is answered.
    int m_nRowAsked = -1;
    // While the question is open or the dialog selects a row itself.
    bool m_bAsking = false;
    bool m_bChoosingRow = false;
};
