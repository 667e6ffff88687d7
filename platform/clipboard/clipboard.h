// The clipboard as the program sees it: one clipboard for the whole desktop,
// opened by one window at a time, holding data by format.
//
// From SetClipboardData on, the clipboard owns what it was given: a global
// memory block for CF_TEXT and CF_DIB, a logical palette for CF_PALETTE. It
// frees them when they are replaced, when the clipboard is emptied, and when
// another program takes the desktop's clipboard. Delayed rendering (a null
// handle) and registered formats are not provided.
#pragma once

#include "platform/core/types.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_DIB 8
#define CF_PALETTE 9

// Opens the clipboard for a window (or for the program, with NULL). FALSE
// while another window holds it open.
BOOL OpenClipboard(HWND window);

// Frees everything on the clipboard and makes the opener its owner. FALSE,
// with the contents untouched, when the clipboard is not open.
BOOL EmptyClipboard(void);

// Puts data on the open clipboard, replacing (and freeing) what it held in
// that format. Returns the handle, or NULL when the clipboard is not open,
// the format is not one of CF_TEXT, CF_DIB and CF_PALETTE, or the handle
// names no object of that kind; the caller then still owns the object.
HANDLE SetClipboardData(UINT format, HANDLE data);

// The clipboard's handle for a format, or NULL when the clipboard is not
// open or holds nothing in that format. It stays the clipboard's.
HANDLE GetClipboardData(UINT format);

// Whether the clipboard holds data in a format; needs no open clipboard.
BOOL IsClipboardFormatAvailable(UINT format);

// Closes the clipboard. FALSE when it was not open.
BOOL CloseClipboard(void);
