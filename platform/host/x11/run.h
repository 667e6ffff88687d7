// Start-up on a real X display: the X11 host's row of the desktop's hosts
// (desktop/desktop_hosts.h).
#pragma once

#include <string>

#include "platform/host/run.h"

namespace platform {

// Opens the X display named by DISPLAY and runs the program on it through
// run_program, with the desktop clipboard linked to the display's CLIPBOARD
// selection for as long as the program runs.
//
// Returns false, with one line that names DISPLAY in `error`, when no
// display can be opened; nothing has run then. Otherwise sets `code` to the
// entry point's exit code, or to 1 when the connection to the X server was
// lost while the program ran (reported on stderr when it happened), and
// returns true.
bool run_on_x11(ProgramEntry entry, int& code, std::string& error);

}  // namespace platform
