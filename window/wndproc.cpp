/*
 * WNDPROC.CPP -- the main window procedure: creation, size changes,
 * painting, the menu commands and destruction.
 */
#include "window/wndstate.h"

#include "colour/schemes.h"
#include "engine/render.h"
#include "image/dib.h"
#include "image/show.h"

int16_t Do = 0;
uint16_t iMaxDel = 256;
HANDLE hMandelbrotDIB = 0;
double topVorn = DEFAULT_TOP, botVorn = DEFAULT_BOTTOM;
double leftVorn = DEFAULT_LEFT, rightVorn = DEFAULT_RIGHT;
char szBuffer[256];

FARPROC lpfnAboutDlgProc;
FARPROC lpfnOptionsDlgProc;
HINSTANCE hInst1;
int16_t xWinSize, yWinSize, Resize;
double oldtopVorn = DEFAULT_TOP, oldbotVorn = DEFAULT_BOTTOM;
double oldleftVorn = DEFAULT_LEFT, oldrightVorn = DEFAULT_RIGHT;
HDC hdcRender, hdcDrag, hdcCycle;
HPALETTE hPalRender, hPalCycle;
int16_t MouseDown, BoxDrawn, TimerOn, Destroyed;
PALETTEENTRY palScratch[256];

/* 1 from the first step of a Start until it returns. Do alone does not
 * tell: it is still 0 while CreateDIB's failure message is up, and already
 * 0 again after a Stop while the renderer finishes its row's hand-on. A
 * menu or dialog loop running in either could otherwise start a second
 * Start inside the first. */
static int16_t InStart;

/* The scheme commands and their generators. */
static const struct {
    WPARAM id;
    void (*lpfnScheme)(HANDLE hdib);
} SchemeCommands[] = {
    {IDM_DEFAULT, DefaultPalette}, {IDM_PURPLEGREEN, PurpleGreenPalette}, {IDM_RAINBOW, RainbowPalette},
    {IDM_GREY, GreyPalette},       {IDM_ZEBRA, ZebraPalette},             {IDM_RANDOM, RandomPalette},
};

void ResetView(void)
{
    topVorn = DEFAULT_TOP;
    botVorn = DEFAULT_BOTTOM;
    leftVorn = DEFAULT_LEFT;
    rightVorn = DEFAULT_RIGHT;
    oldtopVorn = topVorn;
    oldbotVorn = botVorn;
    oldleftVorn = leftVorn;
    oldrightVorn = rightVorn;
}

static void OnCreate(LPARAM lParam)
{
    hInst1 = ((CREATESTRUCT*)lParam)->hInstance;
    lpfnAboutDlgProc = MakeProcInstance((FARPROC)ABOUTDLGPROC, hInst1);
    lpfnOptionsDlgProc = MakeProcInstance((FARPROC)OPTIONSDLGPROC, hInst1);
    MouseDown = 0;
    BoxDrawn = 0;
    Resize = 0;
    TimerOn = 0;
    Destroyed = 0;
    InStart = 0;
    ResetView();
}

static void OnSize(LPARAM lParam)
{
    xWinSize = (int16_t)LOWORD(lParam);
    yWinSize = (int16_t)(HIWORD(lParam) - STATUS_HEIGHT);
    Resize = 1;
}

/* The paint's DC and palette are its own: a paint can run inside another,
 * while a message of the outer one is up. */
static void OnPaint(HWND hWnd)
{
    PAINTSTRUCT ps;
    HDC hdc;
    HPALETTE hPal;

    hdc = BeginPaint(hWnd, &ps);
    DrawStatusBar(hdc, xWinSize, yWinSize, (float)leftVorn, (float)topVorn, (float)rightVorn, (float)botVorn);
    hPal = 0;
    if (hMandelbrotDIB) {
        /* While the colours cycle, the picture is drawn through the palette
         * being animated, so that it goes on cycling in step. */
        if (TimerOn && hPalCycle) {
            SelectPalette(hdc, hPalCycle, FALSE);
        } else {
            hPal = GetDIBPalette(hMandelbrotDIB);
            SelectPalette(hdc, hPal, FALSE);
        }
        RealizePalette(hdc);
        ShowDIB(hdc, hMandelbrotDIB);
    } else {
        DrawTitleScreen(hdc);
    }
    ValidateRect(hWnd, NULL);
    EndPaint(hWnd, &ps);
    if (hPal)
        DeleteObject(hPal);
    BoxDrawn = 0;
}

static void OnScheme(HWND hWnd, void (*lpfnScheme)(HANDLE hdib))
{
    if (Do)
        return;
    lpfnScheme(hMandelbrotDIB);
    InvalidateRect(hWnd, NULL, TRUE);
}

/* Makes the picture anew after a size change, or when none exists. While
 * CreateDIB's failure message is up, no freed picture is named. */
static void MakePicture(void)
{
    if (Resize) {
        if (hMandelbrotDIB) {
            GlobalFree(hMandelbrotDIB);
            hMandelbrotDIB = 0;
        }
        hMandelbrotDIB = CreateDIB(xWinSize, yWinSize);
        DefaultPalette(hMandelbrotDIB);
        Resize = 0;
    }
    if (!hMandelbrotDIB) {
        hMandelbrotDIB = CreateDIB(xWinSize, yWinSize);
        DefaultPalette(hMandelbrotDIB);
    }
}

static void RenderPicture(HWND hWnd)
{
    hdcRender = GetDC(hWnd);
    DrawStatusBar(hdcRender, xWinSize, yWinSize, (float)leftVorn, (float)topVorn, (float)rightVorn, (float)botVorn);
    hPalRender = 0;
    if (TimerOn && hPalCycle) {
        SelectPalette(hdcRender, hPalCycle, FALSE);
    } else {
        hPalRender = GetDIBPalette(hMandelbrotDIB);
        SelectPalette(hdcRender, hPalRender, FALSE);
    }
    RealizePalette(hdcRender);

    Do = 1;
    Mandelbrot(hdcRender, hMandelbrotDIB, xWinSize, yWinSize, leftVorn, topVorn, rightVorn, botVorn);

    ReleaseDC(hWnd, hdcRender);
    hdcRender = 0;
    if (hPalRender) {
        DeleteObject(hPalRender);
        hPalRender = 0;
    }
    BoxDrawn = 0;
    oldleftVorn = leftVorn;
    oldrightVorn = rightVorn;
    oldtopVorn = topVorn;
    oldbotVorn = botVorn;
}

static void OnStart(HWND hWnd)
{
    if (Do || InStart)
        return;
    /* A window too small for a picture renders nothing and keeps the
     * picture it has; no picture of zero or negative size is made. */
    if (xWinSize <= 0 || yWinSize <= 0)
        return;
    InStart = 1;
    MakePicture();
    if (hMandelbrotDIB && !Destroyed)
        RenderPicture(hWnd);
    InStart = 0;

    /* The window was destroyed while this Start ran: the picture is freed
     * now that nothing uses it. */
    if (Destroyed && hMandelbrotDIB) {
        GlobalFree(hMandelbrotDIB);
        hMandelbrotDIB = 0;
    }
}

static void OnCopy(HWND hWnd)
{
    HANDLE hCopyDIB;
    HPALETTE hClipPal;

    hCopyDIB = CopyDIB(hMandelbrotDIB);
    if (!hCopyDIB)
        return;
    /* The clipboard's palette is made from the copy, before the copy
     * belongs to the clipboard; the clipboard owns both from then on. */
    hClipPal = GetDIBPalette(hCopyDIB);

    if (!OpenClipboard(hWnd)) {
        MessageBox(hWnd, "Open Clipboard failed.", "DEBUG", MB_OK);
        GlobalFree(hCopyDIB);
        if (hClipPal)
            DeleteObject(hClipPal);
        return;
    }
    if (!EmptyClipboard())
        MessageBox(hWnd, "Empty Clipboard failed.", "DEBUG", MB_OK);
    SetClipboardData(CF_DIB, hCopyDIB);
    if (hClipPal)
        SetClipboardData(CF_PALETTE, hClipPal);
    CloseClipboard();
}

static void OnDestroy(HWND hWnd)
{
    if (TimerOn)
        StopCycling(hWnd, FALSE);
    if (MouseDown)
        EndDrag(hWnd);
    FreeProcInstance(lpfnAboutDlgProc);
    FreeProcInstance(lpfnOptionsDlgProc);
    Destroyed = 1;
    if (InStart) {
        /* A Start is in progress further up the stack: its render ends
         * after this row, and it frees the picture once it has returned. */
        Do = 0;
    } else if (hMandelbrotDIB) {
        GlobalFree(hMandelbrotDIB);
        hMandelbrotDIB = 0;
    }
    PostQuitMessage(0);
}

static void OnCommand(HWND hWnd, WPARAM wParam)
{
    size_t i;

    for (i = 0; i < sizeof(SchemeCommands) / sizeof(SchemeCommands[0]); i++)
        if (SchemeCommands[i].id == wParam) {
            OnScheme(hWnd, SchemeCommands[i].lpfnScheme);
            return;
        }

    switch (wParam) {
    case IDM_OPTIONS: DialogBox(hInst1, IDD_OPTIONS, hWnd, (DLGPROC)lpfnOptionsDlgProc);  break;
    case IDM_COPY:    OnCopy(hWnd);                                                       break;
    case IDM_EXIT:    DestroyWindow(hWnd);                                                break;
    case IDM_ABOUT:   DialogBox(hInst1, IDD_ABOUT, hWnd, (DLGPROC)lpfnAboutDlgProc);      break;
    case IDM_START:   OnStart(hWnd);                                                      break;
    case IDM_STOP:    Do = 0;                                                             break;
    case IDM_RESET:   ResetView();                                                        break;
    case IDM_ANIMATE: OnAnimate(hWnd);                                                    break;
    }
}

LRESULT CALLBACK WNDPROC(HWND hWnd, UINT messg, WPARAM wParam, LPARAM lParam)
{
    switch (messg) {
    case WM_CREATE:      OnCreate(lParam);              return 0;
    case WM_SIZE:        OnSize(lParam);                return 0;
    case WM_PAINT:       OnPaint(hWnd);                 return 0;
    case WM_COMMAND:     OnCommand(hWnd, wParam);       return 0;
    case WM_TIMER:       OnCycleTimer();                return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(hWnd, lParam);   return 0;
    case WM_MOUSEMOVE:   OnMouseMove(hWnd, lParam);     return 0;
    case WM_LBUTTONUP:   OnLButtonUp(hWnd, lParam);     return 0;
    case WM_DESTROY:     OnDestroy(hWnd);               return 0;
    }
    return DefWindowProc(hWnd, messg, wParam, lParam);
}
