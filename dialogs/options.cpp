/*
 * OPTIONS.CPP -- the Options dialog: the iteration limit and the four edges
 * of the view, typed in. Fields are read in order; the first that is not
 * accepted is named in a message, and those before it keep their new values.
 */
#include <stdio.h>

#include "dialogs/fields.h"
#include "window/vorn.h"

#define IDC_ITERATIONS 101
#define IDC_TOP 102
#define IDC_LEFT 103
#define IDC_BOTTOM 104
#define IDC_RIGHT 105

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

static void FillFields(HWND hdlg, char* szMessage)
{
    snprintf(szMessage, FIELD_BUFFER, "%u", (unsigned)iMaxDel);
    SetDlgItemText(hdlg, IDC_ITERATIONS, szMessage);
    snprintf(szMessage, FIELD_BUFFER, "%.10f", topVorn);
    SetDlgItemText(hdlg, IDC_TOP, szMessage);
    snprintf(szMessage, FIELD_BUFFER, "%.10f", leftVorn);
    SetDlgItemText(hdlg, IDC_LEFT, szMessage);
    snprintf(szMessage, FIELD_BUFFER, "%.10f", botVorn);
    SetDlgItemText(hdlg, IDC_BOTTOM, szMessage);
    snprintf(szMessage, FIELD_BUFFER, "%.10f", rightVorn);
    SetDlgItemText(hdlg, IDC_RIGHT, szMessage);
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
        if (!ReadCoordinate(szMessage, &dValue)) {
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
