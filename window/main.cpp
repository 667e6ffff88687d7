/*
 * MAIN.CPP -- the process entry. The window and its message loop are not
 * built yet; the program only makes sure that its picture can be made.
 */
#include <stdio.h>

#include "image/dib.h"

int main()
{
    HANDLE hDib = CreateDIB(392, 316);
    if (!hDib) {
        fprintf(stderr, "vorn: cannot make the picture\n");
        return 1;
    }
    GlobalFree(hDib);
    printf("vorn: the main window is not built yet\n");
    return 0;
}
