// Start-up on a Wayland compositor: what the process's main() hands the
// program's entry point to.
#pragma once

#include <string>

#include "platform/host/run.h"

namespace platform {

// Connects to the compositor named by WAYLAND_DISPLAY and runs the program
// on it through run_program, with the desktop clipboard linked to the seat's
// selection for as long as the program runs.
//
// Returns false, with one line in `error`, when no connection can be had
// (nothing has run then). Otherwise sets `code` to the entry point's exit
// code, or to 1 when the connection was lost while the program ran
// (reported on stderr when it happened), and returns true.
bool run_on_wayland(ProgramEntry entry, int& code, std::string& error);

}  // namespace platform
