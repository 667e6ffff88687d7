// The message queue, timers and input: the program's one queue, the
// messages it carries, the keyboard and mouse state, capture and focus.
#pragma once

#include "platform/core/types.h"

// The type of a window procedure. (The program names its own main window
// procedure WNDPROC, so the type has another name.)
typedef LRESULT(CALLBACK* WINDOWPROC)(HWND, UINT, WPARAM, LPARAM);
// Any procedure, as the API passes procedures around; cast back to call it.
typedef void(CALLBACK* FARPROC)(void);
// DispatchMessage calls this itself for a WM_TIMER with a non-zero lParam, passing the window,
// WM_TIMER, the timer's id and the message time; the window procedure is then bypassed.
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT, DWORD);

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // For input this is the time the host gave the event, or the current clock when it gave none.
    // TranslateMessage compares it with the other fields to recognise the key message retrieved
    // last.
    DWORD time;
    POINT pt;
} MSG;
typedef MSG* LPMSG;

// Window messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
// Made during retrieval, not queued: it comes back on each retrieval that gets this far for as
// long as a window still has something to paint.
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// Delivered whatever window or range the caller filters on, since the quit request is checked
// without the filter.
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
#define WM_CTLCOLOR 0x0019
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
// wParam holds the timer's id and lParam its TIMERPROC, or 0 when the window procedure is to
// handle it.
#define WM_TIMER 0x0113
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_ENTERIDLE 0x0121
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSELAST 0x0209
#define WM_USER 0x0400

// PeekMessage.
#define PM_NOREMOVE 0x0000
// Without this bit a due timer keeps its due time, GetMessageTime does not change and input stays
// queued, but window-manager events met on the way are still acted on.
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// Mouse-message wParam.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// Virtual keys.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F4 0x73
#define VK_F10 0x79
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90

// Key-message lParam bits.
#define KF_ALTDOWN_BIT (1L << 29)
#define KF_REPEAT_BIT (1L << 30)
#define KF_UP_BIT (1L << 31)

// Blocks until a message passes the filter; the result is FALSE just for WM_QUIT. A window filter
// takes in its children, and first = last = 0 admits every message. Input that fails the filter
// stays at the front and holds back the input behind it.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove);
// TRUE when the key types a character from 1 to 0xFF, which is then put ahead of all posted
// messages as WM_CHAR or WM_SYSCHAR.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// A null window is accepted, but DispatchMessage then has nowhere to send the message, so the loop
// must act on it. A handle that names no window gives FALSE.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure directly and returns its result, without passing through the queue; 0
// when the window is gone.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exit_code);
BOOL WaitMessage(void);
DWORD GetMessageTime(void);
DWORD GetTickCount(void);

// With a window the result is 1, and a repeated id restarts that timer. Without one the id passed
// in is ignored and a new one returned, which KillTimer needs. An elapse of 0 counts as 1.
UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT id);

HWND SetCapture(HWND hwnd);
void ReleaseCapture(void);
HWND GetCapture(void);
HWND SetFocus(HWND hwnd);
HWND GetFocus(void);
// Negative while the key is down. This follows the messages retrieved so far, while
// GetAsyncKeyState follows events as they arrive from the host.
int GetKeyState(int vk);
int GetAsyncKeyState(int vk);
BOOL GetCursorPos(POINT* pt);
void MessageBeep(UINT type);
