/*
 * Brackets one run of a program: display, queue and host are in place before the entry point is
 * called, and the fonts are shut down while that host is still set.
 */
#include "platform/host/run.h"

#include "platform/core/instance.h"
#include "platform/display/display.h"
#include "platform/gdi/fonts.h"
#include "platform/host/host.h"
#include "platform/messages/internal.h"
#include "platform/windows/windows.h"

namespace platform {

int run_program(ProgramEntry entry, Host& host, int bits_per_pixel) {
    DisplayConfig config;
    config.width = host.screen_width();
    config.height = host.screen_height();
    config.bits_per_pixel = bits_per_pixel;
    display().configure(config);
    reset_queue();
    Host* before = set_host(&host);

    // The entry point takes a non-const LPSTR, so it gets a writable array.
    char command_line[] = "";
    int code = entry(program_instance(), nullptr, command_line, SW_SHOWNORMAL);

    shutdown_fonts();
    set_host(before);
    return code;
}

}  // namespace platform
