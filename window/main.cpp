/*
 * MAIN.CPP -- the process entry: the program runs on the X11 host. The
 * command line changes nothing.
 */
#include "platform/host/x11/run.h"
#include "resources/menu.h"
#include "window/vorn.h"

int main()
{
    AddMenuResources();
    return platform::run_on_x11(WINMAIN);
}
