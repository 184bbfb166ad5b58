#pragma once
// An edit control laid over one cell of the file list. When it loses the focus it reports its text to
// the list's parent and destroys itself; Up, Down and Tab then ask for the next cell to edit.
#include "winlib/Controls.h"

class CFileListCtrl;

class CInPlaceEdit : public CEdit {
public:
    CInPlaceEdit(int nItem, int nSubItem, const CString& strInitialText);

    // Creates the window over the cell, in the list's font, widened to show the whole text, with the
    // focus and the whole text selected.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    static const UINT kControlId = 30000;

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The editor belongs to nobody: it deletes itself once its window is gone.
    void PostNcDestroy() override { delete this; }

    void OnKillFocus(HWND hWndNew);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()

private:
    void ShowInitialText();
    void ReportEnd(CFileListCtrl& list);
    // Gives the focus to the list, which ends the edit: the object is gone when this returns.
    void FocusList();
    HFONT ListFont() const;
    int TextWidth(const CString& text);
    // Widens the editor to show a text of that width plus a margin, up to the list's right edge.
    void WidenToFit(int textWidth, int margin);

    int m_nItem;
    int m_nSubItem;
    CString m_strInitialText;
    BOOL m_bCancelled = FALSE;
    BOOL m_bMoveOn = FALSE;
    int m_nNextItem;
    int m_nNextSubItem;
};
