/*
 * ABOUT.CPP -- the About dialog: a picture of the set, the program's name
 * in large slanted letters, the credits, the version and the build date.
 */
#include <stdio.h>

#include "dialogs/artwork.h"
#include "window/vorn.h"

// Fills in the credits, version and build date once, when the dialog is created, and draws the
// picture and slanted title again at each WM_PAINT, as they are not controls that repaint
// themselves. OK ends the dialog; messages not dealt with here return FALSE and go to the default
// handling.
static const TITLETEXT AboutTitle[] = {{200, 30, "Quil's"}, {200, 75, "Mandelbrot"}, {250, 115, "Program"}};

BOOL CALLBACK ABOUTDLGPROC(HWND hdlg, UINT messg, WPARAM wParam, LPARAM lParam)
{
    static char szMessage[512] =
        "Quil's Mandelbrot Program draws the Mandelbrot set by the escape-time "
        "method, one row at a time from the bottom up.\n"
        "Drag a box over the picture to zoom, type a view in Options, choose a "
        "colour scheme from the Palette menu, or set the colours flowing with "
        "Animate Colors.\n"
        "Written by Quil.";
    char szText[512];
    HDC AboutDC;

    (void)lParam;
    switch (messg) {
    case WM_INITDIALOG:
        SetDlgItemText(hdlg, IDC_CREDITS, szMessage);
        snprintf(szText, sizeof(szText), "%s", VORN_VERSION);
        SetDlgItemText(hdlg, IDC_VERSION, szText);
        snprintf(szText, sizeof(szText), "%s", VORN_BUILD_DATE);
        SetDlgItemText(hdlg, IDC_BUILDDATE, szText);
        return TRUE;
    case WM_PAINT:
        AboutDC = GetDC(hdlg);
        DrawBitmapResource(AboutDC, "VORN_BITMAP", 20, 20);
        // The last argument is the number of entries in AboutTitle and must change with it.
        DrawTextGroup(AboutDC, 54, 100, PALETTEINDEX(0), AboutTitle, 3);
        ReleaseDC(hdlg, AboutDC);
        // FALSE lets the default handling validate the dialog. GetDC does not do that, so after
        // TRUE the WM_PAINT messages would keep coming.
        return FALSE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            EndDialog(hdlg, 1);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
