/*
 * Opens the Wayland host, runs the program while a local unique_ptr owns it, and drops it on
 * return.
 */
#include "platform/host/wayland/run.h"

#include "platform/host/wayland/wayland_host.h"

namespace platform {

bool run_on_wayland(ProgramEntry entry, int& code, std::string& error) {
    std::unique_ptr<WaylandHost> wayland = WaylandHost::open(error);
    if (!wayland) return false;
    code = run_program(entry, *wayland);
    if (wayland->lost()) code = 1;
    return true;
}

}  // namespace platform
