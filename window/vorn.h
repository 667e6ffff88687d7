/*
 * VORN.H -- the program's globals, shared by the window procedure, the
 * renderer, the dialogs and the title artwork.
 */
#pragma once

#include "platform/win.h"
#include "resources/resource.h"

#define VORN_VERSION "1.1"           /* shown on the title screen and in About */
#define VORN_BUILD_DATE "Jan 23 1995"
#define VORN_AUTHOR "Quil"

#define STATUS_HEIGHT 30              /* rows of the status bar strip       */
#define CYCLE_TIMER 201               /* the colour-cycling timer           */
#define CYCLE_PERIOD 100              /* its period in milliseconds         */

/* Default view of the complex plane. */
#define DEFAULT_TOP 1.3
#define DEFAULT_BOTTOM -1.3
#define DEFAULT_LEFT -2.0
#define DEFAULT_RIGHT 0.8

extern int16_t Do;                    /* 1 while a render runs              */
extern uint16_t iMaxDel;              /* the iteration limit, 1 to 65535    */
extern HANDLE hMandelbrotDIB;         /* the picture; 0 while none exists   */
extern double topVorn, botVorn;       /* view rectangle: imaginary edges    */
extern double leftVorn, rightVorn;    /* view rectangle: real edges         */
extern HINSTANCE hInstance;           /* the program's instance             */
extern char szBuffer[256];            /* scratch text for messages          */

extern char szProgName[];             /* the window class name              */
extern char szIconName[];             /* the icon resource                  */
extern char szMenuName[];             /* the menu resource                  */

int WINMAIN(HINSTANCE hInst, HINSTANCE hPreInst, LPSTR lpszCmdLine, int nCmdShow);
LRESULT CALLBACK WNDPROC(HWND hWnd, UINT messg, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK OPTIONSDLGPROC(HWND hdlg, UINT messg, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK ABOUTDLGPROC(HWND hdlg, UINT messg, WPARAM wParam, LPARAM lParam);

void DrawStatusBar(HDC hdc, int16_t x, int16_t y, float left, float top, float right, float bot);
void DrawTitleScreen(HDC hdc);
