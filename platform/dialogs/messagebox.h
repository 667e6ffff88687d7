// Message boxes: a modal box with a caption, a text of one or more lines
// ("\n" breaks a line, and long lines are wrapped), and a row of buttons.
#pragma once

#include "platform/core/types.h"

// Buttons.
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_TYPEMASK 0x000F
// Icons: accepted; the box shows no icon.
#define MB_ICONHAND 0x0010
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONINFORMATION 0x0040
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONASTERISK MB_ICONINFORMATION
// Which button is the default.
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_DEFMASK 0x0F00
// Modality: every box is modal to its owner.
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Shows a message box, owned by `owner` and centred over it (without one,
// centred on the screen), and waits until a button closes it. Enter
// presses the default button, Esc is Cancel (or OK in a box with OK
// alone), and so is Close on its system menu. Returns the id of the button,
// or 0 when the box could not be shown or the program is ending.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
