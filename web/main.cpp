/*
 * MAIN.CPP -- the process entry in a web page: the page's shell starts it on
 * a thread of its own, and the program runs on the web host.
 */
#include "platform/host/web/run.h"
#include "resources/menu.h"
#include "window/vorn.h"

int main()
{
    AddMenuResources();
    return platform::run_on_web(WINMAIN);
}
