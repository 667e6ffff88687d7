/*
 * PROBE.CPP -- a small program for the tests of the X11 host: one main
 * window with the menu "MENU" and the icon "VORNICON", started through the
 * same start-up code as the program. It prints a line on stdout for every
 * message a test looks for. Start draws rows without end, handing on one
 * message per row as the renderer does, until Stop or the end. The key D
 * opens an owned window, as a dialog box would be; Copy puts a text on
 * the clipboard.
 *
 *     probe [title]
 */
#include <stdio.h>
#include <string.h>

#include "platform/core/instance.h"
#include "platform/host/start.h"
#include "platform/win.h"
#include "resources/menu.h"
#include "resources/resource.h"

static const char* szTitle = "Quil's Mandelbrot Program";
static int bRendering = 0;  /* 1 while the row loop runs */
static HWND hMainWnd = NULL; /* the main window */

static void Say(const char* fmt, int a, int b)
{
    printf(fmt, a, b);
    printf("\n");
    fflush(stdout);
}

static void Render(HWND hWnd)
{
    MSG msg;
    int row = 0;
    Say("rendering", 0, 0);
    bRendering = 1;
    while (bRendering) {
        HDC hdc = GetDC(hWnd);
        RECT rc;
        GetClientRect(hWnd, &rc);
        for (int x = 0; x < rc.right; x += 4) SetPixel(hdc, x, row % (rc.bottom ? rc.bottom : 1), RGB(x, row, 128));
        ReleaseDC(hWnd, hdc);
        ++row;
        if (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage((int)msg.wParam);
                break;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    bRendering = 0;
    Say("stopped", 0, 0);
}

/* Puts a text on the clipboard, as Copy puts the picture there. */
static void CopyText(HWND hWnd, const char* text)
{
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
    char* p = (char*)GlobalLock(hText);
    if (!p) return;
    strcpy(p, text);
    GlobalUnlock(hText);
    if (!OpenClipboard(hWnd)) {
        GlobalFree(hText);
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_TEXT, hText);
    CloseClipboard();
    Say("copied", 0, 0);
}

static LRESULT ProbeProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: Say("size %d %d", LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_KEYDOWN:
        Say("key 0x%02X", (int)wParam, 0);
        if (wParam == 'D') {
            HWND hDlg = CreateWindow("ProbeClass", "Probe Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, 560, 120, 200,
                                     120, hWnd, NULL, platform::program_instance(), NULL);
            ShowWindow(hDlg, SW_SHOWNORMAL);
            Say("dialog", 0, 0);
        }
        return 0;
    case WM_SYSKEYDOWN: Say("syskey 0x%02X", (int)wParam, 0); break;
    case WM_CHAR: Say("char %d", (int)wParam, 0); return 0;
    case WM_LBUTTONDOWN: Say("click %d %d", (int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam)); return 0;
    case WM_COMMAND:
        Say("command %d", (int)wParam, 0);
        if (wParam == IDM_EXIT) DestroyWindow(hWnd);
        if (wParam == IDM_START && !bRendering) Render(hWnd);
        if (wParam == IDM_STOP) bRendering = 0;
        if (wParam == IDM_COPY) CopyText(hWnd, "copied by the probe");
        return 0;
    case WM_CLOSE: Say("close", 0, 0); break;
    case WM_DESTROY:
        if (hWnd == hMainWnd) {
            Say("destroyed", 0, 0);
            bRendering = 0;
            PostQuitMessage(0);
        }
        return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

static int ProbeMain(HINSTANCE hInst, HINSTANCE, LPSTR, int nCmdShow)
{
    WNDCLASS wc;
    memset(&wc, 0, sizeof wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = hInst;
    wc.hIcon = LoadIcon(hInst, "VornIcon");
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszMenuName = "Menu";
    wc.lpszClassName = "ProbeClass";
    if (!RegisterClass(&wc)) return 2;
    HWND hWnd = CreateWindow("ProbeClass", szTitle, WS_OVERLAPPEDWINDOW, 500, 50, 400, 400, NULL, NULL, hInst, NULL);
    if (!hWnd) return 3;
    hMainWnd = hWnd;
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);
    Say("shown", 0, 0);
    MSG msg;
    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    UnregisterClass("ProbeClass", hInst);
    Say("exit %d", (int)msg.wParam, 0);
    return (int)msg.wParam;
}

int main(int argc, char** argv)
{
    if (argc > 1) szTitle = argv[1];
    AddMenuResources();
    return platform::start_program(ProbeMain);
}
