/*
 * OPTIONS.CPP -- the Options dialog: the iteration limit and the four edges
 * of the view, typed in. Fields are read in order; the first that is not
 * accepted is named in a message, and those before it keep their new values.
 *
 * The edges are shown with ten decimals, which a deep zoom goes past. An
 * edge whose field still holds the very text it was filled with keeps the
 * exact value behind that text, so that OK on a view the user did not
 * touch leaves it as it was.
 */
#include <stdio.h>
#include <string.h>

#include "dialogs/fields.h"
#include "window/vorn.h"

/* The coordinate fields in the order they are read. */
static const struct {
    int iControl;
    double* lpValue;
    const char* szError;
} CoordFields[] = {
    {IDC_TOP, &topVorn, "Re-enter the top coordinate."},
    {IDC_LEFT, &leftVorn, "Re-enter the left coordinate."},
    {IDC_RIGHT, &rightVorn, "Re-enter the right coordinate."},
    {IDC_BOTTOM, &botVorn, "Re-enter the bottom coordinate."},
};

/* The coordinate fields in the order they are filled: top, left, bottom, right. */
static const int FillOrder[4] = {0, 1, 3, 2};

static char szFilled[4][FIELD_BUFFER];  /* each coordinate field's text as filled */
static double dFilled[4];               /* the exact value it was filled from    */

static void FillFields(HWND hdlg, char* szMessage)
{
    int i, j;

    snprintf(szMessage, FIELD_BUFFER, "%u", (unsigned)iMaxDel);
    SetDlgItemText(hdlg, IDC_ITERATIONS, szMessage);
    for (j = 0; j < 4; j++) {
        i = FillOrder[j];
        dFilled[i] = *CoordFields[i].lpValue;
        snprintf(szMessage, FIELD_BUFFER, "%.10f", dFilled[i]);
        SetDlgItemText(hdlg, CoordFields[i].iControl, szMessage);
        strcpy(szFilled[i], szMessage);
    }
}

/* Reads every field; TRUE when all were accepted. */
static BOOL ReadFields(HWND hdlg, char* szMessage)
{
    uint16_t wIterations;
    double dValue;
    size_t i;

    GetDlgItemText(hdlg, IDC_ITERATIONS, szMessage, FIELD_BUFFER);
    if (!ReadIterations(szMessage, &wIterations)) {
        MessageBox(hdlg, "Maximum iterations can be any integer from 1 to 65535.", "Error", MB_OK);
        return FALSE;
    }
    iMaxDel = wIterations;

    for (i = 0; i < sizeof(CoordFields) / sizeof(CoordFields[0]); i++) {
        GetDlgItemText(hdlg, CoordFields[i].iControl, szMessage, FIELD_BUFFER);
        if (strcmp(szMessage, szFilled[i]) == 0)
            dValue = dFilled[i];
        else if (!ReadCoordinate(szMessage, &dValue)) {
            MessageBox(hdlg, CoordFields[i].szError, "Error", MB_OK);
            return FALSE;
        }
        *CoordFields[i].lpValue = dValue;
    }
    return TRUE;
}

BOOL CALLBACK OPTIONSDLGPROC(HWND hdlg, UINT messg, WPARAM wParam, LPARAM lParam)
{
    char szMessage[FIELD_BUFFER];

    (void)lParam;
    switch (messg) {
    case WM_INITDIALOG:
        FillFields(hdlg, szMessage);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            if (ReadFields(hdlg, szMessage))
                EndDialog(hdlg, 1);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(hdlg, 1);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
