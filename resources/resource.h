/*
 * RESOURCE.H -- the ids of the program's resources, shared by the menu and
 * the dialog templates that carry them and by the window and dialog
 * procedures that act on them: menu commands (IDM_), the names the dialogs
 * are opened by (IDD_) and the dialogs' controls (IDC_).
 */
#pragma once

/* Menu commands; 109 belongs to no item. */
#define IDM_DEFAULT 1
#define IDM_OPTIONS 2
#define IDM_PURPLEGREEN 3
#define IDM_COPY 101
#define IDM_EXIT 102
#define IDM_ABOUT 103
#define IDM_START 104
#define IDM_STOP 105
#define IDM_RESET 106
#define IDM_ANIMATE 107
#define IDM_RANDOM 108
#define IDM_RAINBOW 110
#define IDM_GREY 111
#define IDM_ZEBRA 112

/* Dialog templates, found by name without regard to case (the resource
 * compiler stores them as "ABOUTDLG" and "OPTIONSDLG"). */
#define IDD_ABOUT "AboutDlg"
#define IDD_OPTIONS "OptionsDlg"

/* Controls of the dialogs. OK and Cancel are IDOK and IDCANCEL. */
#define IDC_STATIC -1                 /* labels, frames and icons        */
#define IDC_ITERATIONS 101            /* Options: the iteration limit    */
#define IDC_TOP 102                   /* Options: the four edges         */
#define IDC_LEFT 103
#define IDC_BOTTOM 104
#define IDC_RIGHT 105
#define IDC_CREDITS 113               /* About: the credits paragraph    */
#define IDC_VERSION 114               /* About: the version              */
#define IDC_BUILDDATE 115             /* About: the build date           */
