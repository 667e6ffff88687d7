/*
 * RENDER.CPP -- the progressive renderer.
 *
 * The render is cooperative: a row is the unit of responsiveness. At the
 * start of each row at most one waiting message is taken from the queue;
 * it is handed on once the row is computed, stored and shown, and may stop
 * the render, change the iteration limit, open a dialog or destroy the
 * window.
 *
 * The rows come from a row source, which computes the rows above the one
 * being shown on every processor while the program handles its messages.
 * Each row is asked for with the iteration limit as it stands when its turn
 * comes, so a limit typed into Options during a render applies from the
 * next row on, exactly as if every pixel had been computed in its turn.
 */
#include "engine/render.h"

#include "engine/escape.h"
#include "engine/fast.h"
#include "engine/rows.h"
#include "image/dib.h"
#include "image/show.h"
#include "window/vorn.h"

/* One row of colour indices; the widest picture has 32767 columns. */
static BYTE RowBuffer[32768];

void Mandelbrot(HDC hdc, HANDLE hdib, int16_t xMax, int16_t yMax, double left, double top, double right,
                double bottom)
{
    MSG lpMsg;
    BOOL bGotMsg;
    int16_t x, y;
    MANDELVIEW view = {left, top, right, bottom};
    ROWSOURCE* lpSource;

    if (Do != 1 || xMax < 1 || yMax < 1)
        return;
    lpSource = RowSourceBegin(&view, xMax, yMax, iMaxDel, 0, 0);

    y = 0;
    while (Do == 1) {
        bGotMsg = PeekMessage(&lpMsg, NULL, 0, 0, PM_REMOVE);

        if (lpSource)
            RowSourceGet(lpSource, y, iMaxDel, RowBuffer);
        else
            MandelRowsFast(&view, xMax, yMax, iMaxDel, y, 1, RowBuffer, xMax);
        /* One call for each pixel, in runs: a run starts with a call of its
         * own, and goes on while the calls succeed. Inside a run each call
         * finds the picture as the one before it did, and the compiler,
         * seeing that, keeps what they look up in registers. A call that
         * fails (after its message box, if the lock failed) ends the run,
         * and the next pixel starts another. */
        x = 0;
        while (x < xMax) {
            if (SetDIBPixel(hdib, x, y, RowBuffer[x])) {
                x++;
                while (x < xMax && SetDIBPixel(hdib, x, y, RowBuffer[x]))
                    x++;
            }
            if (x < xMax)
                x++;
        }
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
    RowSourceEnd(lpSource);
}
