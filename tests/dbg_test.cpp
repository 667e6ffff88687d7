/*
 * Prints one pixel of the started program's main window, 115 rows below the client area's top left
 * corner, with its palette state, and checks nothing.
 */
#include "tests/program_fixture.h"
#include "platform/windows/internal.h"
class Dbg : public ProgramTest {};
TEST_F(Dbg, Kind) {
    Start();
    Then([&] {
        auto* w = platform::find_window(Main());
        POINT o = ClientOrigin(); RECT fr; GetWindowRect(Main(), &fr);
        platform::Pixel px = w->surface->at(o.x - fr.left, o.y - fr.top + 115);
        printf("DEBUG pixel %x direct=%d owner=%u\n", px, platform::is_direct(px), platform::display().realized_palette());
    });
    Run();
}
