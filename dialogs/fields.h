/*
 * FIELDS.H -- reading the numbers typed into the Options dialog.
 */
#pragma once

#include "platform/win.h"

#define FIELD_BUFFER 80               /* the dialog's text buffer, with its zero */

/* The iterations field: a decimal integer from 1 to 65535 after optional
 * white space and sign; what follows the digits is ignored. */
BOOL ReadIterations(const char* szText, uint16_t* lpValue);

/* A coordinate field: a decimal floating-point number after optional white
 * space; what follows it is ignored. Values that are not finite, or whose
 * ten-decimal text would not fit the dialog's buffer, are refused. */
BOOL ReadCoordinate(const char* szText, double* lpValue);
