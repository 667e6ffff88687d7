/*
 * WNDSTATE.H -- the state of the main window procedure, kept from one
 * message to the next. The handlers of the window procedure live in
 * several files and share it here.
 *
 * Each drawing activity (paint, render, zoom drag, colour cycling) holds a
 * device context and palette of its own, so that overlapping activities
 * never release or delete each other's. A paint keeps them in locals, since
 * one paint can run inside another.
 */
#pragma once

#include "window/vorn.h"

extern FARPROC lpfnAboutDlgProc;      /* callable instance of ABOUTDLGPROC   */
extern FARPROC lpfnOptionsDlgProc;    /* callable instance of OPTIONSDLGPROC */
extern HINSTANCE hInst1;              /* instance from the creation record   */

extern int16_t xWinSize;              /* width of the picture area          */
extern int16_t yWinSize;              /* height of the picture area         */
extern int16_t Resize;                /* 1 after a size change until Start  */

extern double oldtopVorn, oldbotVorn; /* the view of the picture on screen  */
extern double oldleftVorn, oldrightVorn;

extern HDC hdcRender;                 /* the window DC of a render          */
extern HPALETTE hPalRender;           /* the palette made for that render   */
extern HDC hdcDrag;                   /* the window DC of a zoom drag       */
extern HDC hdcCycle;                  /* the DC the cycling palette is in   */
extern HPALETTE hPalCycle;            /* the palette being animated         */

extern int16_t MouseDown;             /* 1 while a zoom drag runs           */
extern int16_t BoxDrawn;              /* 1 while a zoom outline stands      */
extern int16_t TimerOn;               /* 1 while colour cycling runs        */
extern int16_t Destroyed;             /* 1 once WM_DESTROY has come         */
extern PALETTEENTRY palScratch[256];  /* the colours as cycling moves them  */

/* Handlers of the window procedure. */
void OnLButtonDown(HWND hWnd, LPARAM lParam);
void OnMouseMove(HWND hWnd, LPARAM lParam);
void OnLButtonUp(HWND hWnd, LPARAM lParam);
void EndDrag(HWND hWnd);
void OnAnimate(HWND hWnd);
void OnCycleTimer(void);
void StopCycling(HWND hWnd, BOOL bWriteBack);
void ResetView(void);
