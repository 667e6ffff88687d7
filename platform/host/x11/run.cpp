#include "platform/host/x11/run.h"

#include <cstdio>

#include "platform/core/instance.h"
#include "platform/display/display.h"
#include "platform/gdi/fonts.h"
#include "platform/host/x11/clipboard_link.h"
#include "platform/host/x11/x11_host.h"
#include "platform/windows/windows.h"

namespace platform {

int run_on_x11(ProgramEntry entry) {
    std::string error;
    std::unique_ptr<X11Host> opened = X11Host::open(error);
    if (!opened) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    X11Host* x11 = opened.get();
    DisplayConfig config;
    config.width = x11->screen_width();
    config.height = x11->screen_height();
    config.bits_per_pixel = 8;
    display().configure(config);
    ClipboardLink clipboard(*x11);
    set_host(std::move(opened));

    char command_line[] = "";
    int code = entry(program_instance(), nullptr, command_line, SW_SHOWNORMAL);

    bool lost = x11->lost();
    clipboard.close();
    set_host(nullptr);
    shutdown_fonts();
    return lost ? 1 : code;
}

}  // namespace platform
