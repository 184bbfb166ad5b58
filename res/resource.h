/*
 * Shared by the resource script and the code, which must agree on each value: resources from 100,
 * controls from 1000, menu and toolbar commands from 32771.
 */
#pragma once
// Resource, control and command identifiers of the program.

#define IDD_ABOUTBOX            100
#define IDD_CORVELLA_DIALOG     102
// A string may share its number with the dialog above, since resources of different types are
// looked up apart.
#define IDS_TOOLBAR_MESSAGE     102
#define IDR_MAINFRAME           128
#define IDR_MAINMENU            131
#define IDB_TOOLBAR             132
#define IDB_TOOLBAR_HOT         133
#define IDR_TOOLBAR             134
#define IDR_FILELIST_POPUP      136
#define IDB_TOOLBAR_32          140
#define IDB_TOOLBAR_HOT_32      141
#define IDB_TOOLBAR_36          142
#define IDB_TOOLBAR_HOT_36      143
#define IDB_TOOLBAR_48          144
#define IDB_TOOLBAR_HOT_48      145

#define IDC_FILELIST            1000
#define IDC_WEBLINK             1001
#define IDC_TITLE               1004
#define IDC_ARTIST              1005
#define IDC_GENRE               1006
#define IDC_COMMENT             1007
#define IDC_ALBUM               1008
#define IDC_YEAR                1009
#define IDC_STATUSBAR           10350

// Command numbers stay at or above 32768, well clear of the control identifiers above.
#define ID_FILE_NEWLIST         32771
#define ID_FILE_ADD             32772
#define ID_FILE_REMOVE          32773
#define ID_FILE_EXIT            32774
#define ID_TOOLBAR_SAVE         32775
#define ID_HELP_ABOUT           32777
#define ID_HELP_CONTENTS        32779
#define ID_FILE_SAVE            32781
#define ID_ACTION_UNDO          32782
#define ID_PLAY                 32783
#define ID_STOP                 32784
#define ID_PAUSE                32785
