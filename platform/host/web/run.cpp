#include "platform/host/web/run.h"

#include "platform/clipboard/host.h"
#include "platform/core/instance.h"
#include "platform/display/display.h"
#include "platform/gdi/fonts.h"
#include "platform/host/web/web_host.h"
#include "platform/windows/windows.h"

namespace platform {

namespace {

// The picture the program copies goes onto the system clipboard as PNG,
// the one picture format browsers take; the program's own clipboard keeps
// every format, text included.
void offer_to_page(PageLink& page) {
    std::optional<std::vector<uint8_t>> png = clipboard_bytes("image/png");
    if (png) page.copy_png(std::move(*png));
}

}  // namespace

int run_on_web(ProgramEntry entry) {
    auto opened = std::make_unique<WebHost>();
    WebHost* web = opened.get();
    DisplayConfig config;
    config.width = web->screen_width();
    config.height = web->screen_height();
    config.bits_per_pixel = 8;
    display().configure(config);
    set_host(std::move(opened));
    set_clipboard_changed_hook([web](uint32_t) { offer_to_page(web->page()); });

    char command_line[] = "";
    int code = entry(program_instance(), nullptr, command_line, SW_SHOWNORMAL);

    set_clipboard_changed_hook(nullptr);
    web->page().program_ended(code);
    set_host(nullptr);
    shutdown_fonts();
    return code;
}

}  // namespace platform
