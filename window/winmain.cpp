/*
 * WINMAIN.CPP -- start-up and the main message loop.
 */
#include <stdlib.h>
#include <time.h>

#include "colour/rand.h"
#include "window/vorn.h"

char szProgName[] = "VornProg";
char szIconName[] = "VornIcon";
char szMenuName[] = "Menu";
HINSTANCE hInstance;

int WINMAIN(HINSTANCE hInst, HINSTANCE hPreInst, LPSTR lpszCmdLine, int nCmdShow)
{
    time_t t;
    WNDCLASS wcApp;
    MSG lpMsg;
    HWND hWnd;

    (void)lpszCmdLine;
    // Only the low 16 bits of the clock seed the generator, so seeds run from 0 to 65535 and come
    // round again after 65536 seconds, about 18 hours.
    VornSrand((unsigned)(time(&t) & 0xFFFF));

    if (!hPreInst) {
        wcApp.style = CS_VREDRAW | CS_HREDRAW | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
        wcApp.lpfnWndProc = WNDPROC;
        wcApp.cbClsExtra = 0;
        wcApp.cbWndExtra = 0;
        wcApp.hInstance = hInst;
        wcApp.hIcon = LoadIcon(hInst, szIconName);
        wcApp.hCursor = LoadCursor(NULL, IDC_ARROW);
        wcApp.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
        wcApp.lpszMenuName = szMenuName;
        wcApp.lpszClassName = szProgName;
        if (!RegisterClass(&wcApp))
            return 0;
    }

    // 400 by 400 is the whole frame; OnSize takes the picture area from the smaller client area,
    // less the status bar's 30 rows.
    hWnd = CreateWindow(szProgName, "Quil's Mandelbrot Program", WS_OVERLAPPEDWINDOW, 500, 50, 400, 400, NULL, NULL,
                        hInst, NULL);
    if (!hWnd)
        return 0;
    // WM_CREATE has already run inside CreateWindow, before this is set, so OnCreate takes the
    // instance from its creation record instead.
    hInstance = hInst;
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    // Ends at WM_QUIT, which OnDestroy posts; its wParam, 0 there, becomes the exit code.
    while (GetMessage(&lpMsg, NULL, 0, 0)) {
        TranslateMessage(&lpMsg);
        DispatchMessage(&lpMsg);
    }
    UnregisterClass(szProgName, hInst);
    return (int)lpMsg.wParam;
}
