/*
 * MAIN.CPP -- the process entry: the program runs on the host that
 * start-up chooses (on the desktop by the environment, in a web page the
 * page). The command line changes nothing.
 */
#include "platform/host/start.h"
#include "resources/menu.h"
#include "window/vorn.h"

int main()
{
    AddMenuResources();
    return platform::start_program(WINMAIN);
}
