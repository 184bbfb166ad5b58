#pragma once
// The main window: the file list, the six tag fields and everything the program holds at run time.
#include "app/LabelToolBar.h"
#include "filelist/FileListCtrl.h"
#include "tags/TagEdit.h"
#include "winlib/Dialog.h"
#include <id3/tag.h>
#include <array>
#include <vector>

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
    CString m_strTitle;
    CString m_strArtist;
    CString m_strAlbum;
    CString m_strYear;
    CString m_strComment;
    HICON m_hIcon;
    // The display scale the window is drawn at; sizes in pixels are sizes at 96 dpi scaled by it.
    UINT m_nDpi = 96;
    CFont m_scaledFont;
    // The height (LOGFONT's lfHeight) of the fields' font for the scale it is at.
    UINT m_nFontDpi = 96;
    int m_nFontHeight = 0;
    HWND m_hPlayerWnd = nullptr;
    BOOL m_bPaused = FALSE;
    // The fields as loaded from the current file or last saved into it: Save writes what differs.
    ShownTag m_loadedTag;
    // Why the current file could not be read when it was loaded; empty when its tag was read.
    CString m_strUnreadable;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnPaint();
    HCURSOR OnQueryDragIcon();

    // File list commands (app/FileListCommands.cpp)
    void OnNewFileList();
    void OnAddFiles();
    void OnRemoveFile();
    void OnExit();

    // Selection, save and undo (tags/EditCycle.cpp)
    void OnClickFileList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemChangedFileList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSaveFile();
    void OnUndo();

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
    void LoadTagFields(ID3_Tag& tag);
    void WriteTagFields(unsigned short genre);

    // Genre list (tags/GenreList.cpp)
    void FillGenreCombo();

    // A save needs the file to itself: the player of that file stops first.
    void StopPlaybackOf(LPCSTR path);

private:
    // Empties the five fields on screen and shows "None" as the genre.
    void ClearFieldsShowingNone();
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

    // Tag editing helpers (tags/)
    void SelectGenreOf(const ShownTag& tag);
    // Takes all five fields from the controls, showing the length message once for the first that is too long.
    void TakeTagFieldsFromControls();
    TagEdit EditSinceLoad(unsigned short genreEntry) const;
};
