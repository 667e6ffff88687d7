/*
 * TITLE.CPP -- the title screen, drawn in the picture area until the first
 * picture exists. The artwork keeps its pixel positions whatever the size
 * of the window.
 */
#include <stdio.h>

#include "dialogs/artwork.h"
#include "window/vorn.h"

static const TITLETEXT NameText[] = {{10, 5, "Quil's"}};
static const TITLETEXT SlantedText[] = {{10, 90, "Mandelbrot"}, {40, 120, "Program"}};

void DrawTitleScreen(HDC hdc)
{
    char szVersion[80], szDate[80];
    TITLETEXT InfoText[3];

    DrawBitmapResource(hdc, "Black_Sun", 200, 20);
    DrawTextGroup(hdc, 70, 0, PALETTEINDEX(2), NameText, 1);
    DrawTextGroup(hdc, 36, 100, PALETTEINDEX(1), SlantedText, 2);

    snprintf(szVersion, sizeof(szVersion), "Version: %s", VORN_VERSION);
    snprintf(szDate, sizeof(szDate), "Build Date: %s", VORN_BUILD_DATE);
    InfoText[0] = TITLETEXT{100, 155, szVersion};
    InfoText[1] = TITLETEXT{10, 195, szDate};
    InfoText[2] = TITLETEXT{10, 215, "Written By: " VORN_AUTHOR};
    DrawTextGroup(hdc, 18, 0, PALETTEINDEX(1), InfoText, 3);
}
