// Start-up on a real X display: what the process's main() hands the
// program's entry point to.
//
//     int main() { return platform::run_on_x11(WINMAIN); }
#pragma once

#include "platform/core/types.h"

namespace platform {

using ProgramEntry = int (*)(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

// Opens the X display named by DISPLAY, sets up the emulated 8-bit palette
// display at the screen's size and the X11 host, calls the entry point with
// the program's instance, no previous instance, an empty command line and
// SW_SHOWNORMAL, and lets the fonts go afterwards.
//
// Returns the entry point's exit code; 1, after one line on stderr that
// names DISPLAY, when no display can be opened; and 1 when the connection
// to the X server was lost while the program ran (reported on stderr when
// it happened).
int run_on_x11(ProgramEntry entry);

}  // namespace platform
