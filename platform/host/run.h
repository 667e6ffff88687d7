// Running a program on a host that is open: what each host's start-up
// (start.h) does once it has its host, and what the tests, the soak and the
// benchmark do with a headless host of their own.
//
//     platform::HeadlessHost screen(1280, 1024);
//     int code = platform::run_program(WINMAIN, screen);
#pragma once

#include "platform/core/types.h"

namespace platform {

class Host;

using ProgramEntry = int (*)(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

// Runs a program on a host from its start to its end: the emulated display
// is set up at the host's screen size with the given depth (8: the palette
// display, 24: true colour), the queue starts empty, and the host serves
// the platform while the entry point runs with the program's instance, no
// previous instance, an empty command line and SW_SHOWNORMAL. Afterwards
// the fonts are let go and the platform has the host it had before (none,
// in a process that starts this way).
//
// The caller keeps the host, which outlives the run. Returns the entry
// point's exit code.
int run_program(ProgramEntry entry, Host& host, int bits_per_pixel = 8);

}  // namespace platform
