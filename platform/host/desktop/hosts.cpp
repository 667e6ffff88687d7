// The table of the desktop's hosts: a row for each host this build has,
// in the order start-up tries them. CMakeLists.txt defines VORN_<NAME>_HOST
// for each host it links.
#include "platform/host/desktop/desktop_hosts.h"

#if VORN_WAYLAND_HOST
#include "platform/host/wayland/run.h"
#endif
#if VORN_X11_HOST
#include "platform/host/x11/run.h"
#endif

namespace platform {

namespace {

constexpr DesktopHost kHosts[] = {
#if VORN_WAYLAND_HOST
    {"wayland", "WAYLAND_DISPLAY", run_on_wayland},
#endif
#if VORN_X11_HOST
    {"x11", "DISPLAY", run_on_x11},
#endif
};

}  // namespace

std::span<const DesktopHost> desktop_hosts() { return kHosts; }

}  // namespace platform
