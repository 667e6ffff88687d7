// Message boxes: a caption, a text of one or more lines, and buttons.
#pragma once

#include "platform/core/types.h"

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ICONHAND 0x0010
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONINFORMATION 0x0040

#define IDOK 1
#define IDCANCEL 2

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
