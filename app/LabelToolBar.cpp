/*
 * Builds a labelled toolbar. The resource is loaded, the caller's picture lists replace its own,
 * and each button takes the label piece of its command string. Then every item gets one common
 * size. Labels are set before sizing so that the measured item rectangles already include their
 * text.
 */
#include "app/LabelToolBar.h"
#include <algorithm>

CString ButtonLabelOf(const CString& commandString)
{
    const std::string& text = commandString.Str();
    // Trailing line breaks are skipped first. For "Save the file\nSave\n", end is the index of the
    // last 'e' (17) and the break before it is at 13, so start is 14 and the label is the 4
    // characters "Save".
    size_t end = text.find_last_not_of('\n');
    // An empty string, or one of nothing but line breaks, gives an empty label.
    if (end == std::string::npos)
        return CString();
    size_t start = text.find_last_of('\n', end);
    start = start == std::string::npos ? 0 : start + 1;
    return CString(text.substr(start, end + 1 - start));
}

BOOL CLabelToolBar::LoadToolBarWithLabels(LPCWSTR lpszResourceName, HIMAGELIST hPictures, HIMAGELIST hHotPictures)
{
    if (!LoadToolBar(lpszResourceName))
        return FALSE;
    // The control made a list of the resource's own strip, which these replace.
    if (HIMAGELIST strip = SetImageList(hPictures))
        ::ImageList_Destroy(strip);
    SetHotImageList(hHotPictures);
    // The picture size comes from the new list, not the resource, so SetSizes matches the pictures
    // the caller scaled.
    int width = 0, height = 0;
    ::ImageList_GetIconSize(hPictures, &width, &height);
    ModifyStyle(0, TBSTYLE_FLAT);
    // Every label goes into the control anew.
    m_buttonTexts.clear();
    LabelButtons();
    SizeButtonsToLargestItem(SIZE{width, height});
    return TRUE;
}

void CLabelToolBar::LabelButtons()
{
    for (int index = GetButtonCount() - 1; index >= 0; --index) {
        TBBUTTON button{};
        GetButton(index, &button);
        // Separators and buttons without a command have no string to load; a button whose string
        // yields an empty label keeps no text.
        if ((button.fsStyle & TBSTYLE_SEP) || button.idCommand == 0)
            continue;
        CString commandString;
        commandString.LoadString(button.idCommand);
        CString label = ButtonLabelOf(commandString);
        if (!label.IsEmpty())
            SetButtonText(index, label);
    }
}

// Separators count too: one size for all, set by the widest and by the tallest item.
void CLabelToolBar::SizeButtonsToLargestItem(SIZE pictureSize)
{
    SIZE largest{0, 0};
    for (int index = 0; index < GetButtonCount(); ++index) {
        CRect item;
        GetItemRect(index, item);
        largest.cx = std::max<LONG>(largest.cx, std::abs(item.Width()));
        largest.cy = std::max<LONG>(largest.cy, std::abs(item.Height()));
    }
    // The extra 2 and 4 pixels are margin around the largest measured item.
    SetSizes(SIZE{largest.cx + 2, largest.cy + 4}, pictureSize);
}
