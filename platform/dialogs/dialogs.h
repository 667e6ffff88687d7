// Dialog boxes and their controls: modal dialogs made from templates in
// dialog units, the text of their items, the keyboard interface of a
// dialog (Tab, Shift+Tab, the arrows, Enter and Esc), and the three control
// classes the program's dialogs use: push buttons, static controls (text,
// frames and icons) and single-line edit fields.
#pragma once

#include "platform/core/types.h"
#include "platform/dialogs/messagebox.h"
#include "platform/dialogs/template.h"
#include "platform/windows/styles.h"
#include "platform/messages/messages.h"

typedef BOOL(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#ifndef MAKEWPARAM
#define MAKEWPARAM(lo, hi) ((WPARAM)(DWORD)MAKELONG(lo, hi))
#endif

// Dialog messages.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// What a control wants of the keyboard (WM_GETDLGCODE).
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Button messages and notifications.
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BN_CLICKED 0

// Edit messages and notifications. EM_SETSEL takes the start in wParam
// and the end in lParam (-1: the end of the text; a start of -1 removes
// the selection); EM_GETSEL gives MAKELONG(start, end).
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_REPLACESEL 0x00C2
#define EM_LIMITTEXT 0x00C5
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_MAXTEXT 0x0501

// Makes a modal dialog from the program's template `name` (found without
// regard to case), owned by `owner`, and runs it until its procedure calls
// EndDialog. The owner is disabled meanwhile. Returns the EndDialog result,
// or -1 when the template is missing or malformed, the dialog cannot be
// made, or the program is ending (the quit request stays for the main loop).
int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);

// Ends a modal dialog with `result` once the current message is handled.
// FALSE for a window that is not a dialog.
BOOL EndDialog(HWND dialog, int result);

// The text of a dialog item. GetDlgItemText copies at most size - 1
// characters and a terminating zero, returning the count copied; with no
// such item it gives an empty text and 0.
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog's keyboard interface for one message: TRUE when the message
// belonged to the dialog and was handled (translated and dispatched).
BOOL IsDialogMessage(HWND dialog, LPMSG msg);

// The next (or previous) visible, enabled WS_TABSTOP control after `control`
// in template order, wrapping around; with no control, the first (or last).
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

// Turns a rectangle in the dialog's units into pixels.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
