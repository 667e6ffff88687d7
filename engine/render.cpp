/*
 * RENDER.CPP -- the progressive renderer.
 *
 * The render is cooperative: a row is the unit of responsiveness. At the
 * start of each row at most one waiting message is taken from the queue;
 * it is handed on once the row is computed and shown, and may stop the
 * render, change the iteration limit, open a dialog or destroy the window.
 */
#include "engine/render.h"

#include "engine/escape.h"
#include "image/dib.h"
#include "image/show.h"
#include "window/vorn.h"

void Mandelbrot(HDC hdc, HANDLE hdib, int16_t xMax, int16_t yMax, double left, double top, double right,
                double bottom)
{
    MSG lpMsg;
    BOOL bGotMsg;
    int16_t x, y;
    MANDELVIEW view = {left, top, right, bottom};

    y = 0;
    while (Do == 1) {
        bGotMsg = PeekMessage(&lpMsg, NULL, 0, 0, PM_REMOVE);

        for (x = 0; x < xMax; x++)
            SetDIBPixel(hdib, x, y, MandelPixel(x, y, &view, xMax, yMax, iMaxDel));
        ShowLine(hdc, hdib, y);

        y++;
        if (y >= yMax)
            Do = 0;

        if (bGotMsg) {
            /* The quit request belongs to the main loop: put it back, and
             * end the render, whose window is gone. */
            if (lpMsg.message == WM_QUIT) {
                PostQuitMessage((int)lpMsg.wParam);
                Do = 0;
                break;
            }
            TranslateMessage(&lpMsg);
            DispatchMessage(&lpMsg);
        }
    }
}
