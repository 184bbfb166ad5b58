#pragma once
// A toolbar whose buttons show, under their pictures, the label part of their command's string.
#include "winlib/ToolBar.h"

class CLabelToolBar : public CToolBar {
public:
    // Loads the toolbar resource with these pictures (of any one size) in place of its own, labels each
    // button and gives all buttons the size of the largest.
    BOOL LoadToolBarWithLabels(LPCWSTR lpszResourceName, HIMAGELIST hPictures, HIMAGELIST hHotPictures);

private:
    void LabelButtons();
    void SizeButtonsToLargestItem(SIZE pictureSize);
};

// The label in a command string "prompt\nlabel": the last piece between line breaks, empty pieces
// not counting; the whole string when it has no line break.
CString ButtonLabelOf(const CString& commandString);
