// Resources: loading the program's bitmaps and icons by name, and drawing
// icons. Names are compared without regard to case, so "Black_Sun" finds
// "BLACK_SUN". Cursors, string tables and accelerators are not provided.
#pragma once

#include "platform/core/types.h"

#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)(WORD)(i))
#define IS_INTRESOURCE(p) (((uintptr_t)(p) >> 16) == 0)

#define IDI_APPLICATION MAKEINTRESOURCE(32512)

// A bitmap of the program's resources, in its own colours; NULL when there
// is no such bitmap, its data is malformed, or hInstance is NULL (there are
// no system bitmaps). The caller deletes it with DeleteObject.
HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR name);

// An icon of the program's resources by name, or with a NULL instance the
// system icon IDI_APPLICATION. Every load of one icon gives the same
// handle, which stays valid while the program runs. NULL when there is no
// such icon or its data is malformed.
HICON LoadIcon(HINSTANCE hInstance, LPCSTR name);

// Draws an icon with its top-left corner at (x, y) of the DC, in the icon's
// own colours, through the DC's origin and clip. FALSE for a handle that
// names no DC or no icon.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
