// The desktop's hosts, and the rules by which start-up chooses one.
//
// Each host built into the program is a row of a table: its name, the
// environment variable that names its display, and the function that runs
// the program on it. VORN_HOST names the host to use; without it, the
// first host whose display variable is set, and that can connect, is the
// one, in the order of the table (Wayland before X11).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/run.h"

namespace platform {

struct DesktopHost {
    std::string_view name;      // as VORN_HOST names it: "wayland", "x11"
    std::string_view variable;  // the environment variable that names its display
    // Returns false, with one line in `error`, when it cannot connect, and
    // nothing has run. Otherwise runs the program to its end and sets
    // `code`: the entry point's, or 1 when the connection was lost while
    // it ran (which it reported on stderr when it happened).
    bool (*run)(ProgramEntry entry, int& code, std::string& error);
};

// The hosts of this build, in the order they are tried.
std::span<const DesktopHost> desktop_hosts();

// Reads a variable of the environment: null when it is not set.
using Environment = std::function<const char*(const char*)>;

// Runs the program on the host that the environment chooses among `hosts`
// and returns its exit code:
//   - VORN_HOST names the host to use; when it cannot connect, or names no
//     host of the table, that is one line in `complaints`, and 1;
//   - otherwise each host whose variable is set (and not empty) is tried
//     in turn, and the first that connects runs the program; when none
//     connects, each one's line is in `complaints`, and 1;
//   - with no variable set, one line that names them all, and 1.
int run_on_desktop(ProgramEntry entry, std::span<const DesktopHost> hosts, const Environment& environment,
                   std::vector<std::string>& complaints);

}  // namespace platform
