/*
 * FIELDS.CPP -- reading the Options fields. Only plain decimal numbers are
 * taken: no hexadecimal, no "inf" or "nan".
 */
#include "dialogs/fields.h"

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Turns typed text into numbers and stores a result only after every check has passed, so a
// refused field leaves the caller's variable as it was. Iterations are summed digit by digit; a
// coordinate is first measured by NumberLength, and just that stretch is converted.
static const char* SkipSpace(const char* p)
{
    while (*p && isspace((unsigned char)*p))
        p++;
    return p;
}

BOOL ReadIterations(const char* szText, uint16_t* lpValue)
{
    const char* p = SkipSpace(szText);
    BOOL bNegative = FALSE, bDigits = FALSE;
    long lValue = 0;

    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    while (isdigit((unsigned char)*p)) {
        bDigits = TRUE;
        // This also prevents overflow: lValue gets no higher than 655359, and 700000 stops at
        // 70000, which is still refused below.
        if (lValue <= 65535)                /* past the range it stays past it */
            lValue = lValue * 10 + (*p - '0');
        p++;
    }
    if (!bDigits || bNegative || lValue < 1 || lValue > 65535)
        return FALSE;
    *lpValue = (uint16_t)lValue;
    return TRUE;
}

/* The length of the decimal number at the start of p, or 0 if none. */
static size_t NumberLength(const char* p)
{
    const char* q = p;
    size_t nDigits = 0;

    if (*q == '+' || *q == '-')
        q++;
    while (isdigit((unsigned char)*q)) {
        q++;
        nDigits++;
    }
    if (*q == '.') {
        q++;
        while (isdigit((unsigned char)*q)) {
            q++;
            nDigits++;
        }
    }
    if (nDigits == 0)
        return 0;
    // An exponent counts only if it has digits: 1e5 gives length 3, but 1e+ gives 1.
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-')
            e++;
        if (isdigit((unsigned char)*e)) {
            while (isdigit((unsigned char)*e))
                e++;
            q = e;
        }
    }
    return (size_t)(q - p);
}

BOOL ReadCoordinate(const char* szText, double* lpValue)
{
    char szNumber[FIELD_BUFFER];
    const char* p = SkipSpace(szText);
    size_t nLength = NumberLength(p);
    double dValue;

    if (nLength == 0 || nLength >= sizeof(szNumber))
        return FALSE;
    // strtod must see this stretch alone: given 0x10 whole it could read hexadecimal, while the
    // copy holds just 0.
    memcpy(szNumber, p, nLength);
    szNumber[nLength] = 0;
    dValue = strtod(szNumber, NULL);
    // 1e400 converts to infinity and is refused; 1e70 is finite, but its ten-decimal text is
    // longer than 80 characters.
    if (!isfinite(dValue) || snprintf(NULL, 0, "%.10f", dValue) >= FIELD_BUFFER)
        return FALSE;
    *lpValue = dValue;
    return TRUE;
}
