// Start-up in a web page: the page's shell has started the process on a
// thread of its own, so the program may block as on the desktop.
#include "platform/clipboard/host.h"
#include "platform/host/start.h"
#include "platform/host/web/web_host.h"

namespace platform {

// Attaches the web host to the page, lets what the program copies reach
// the page's clipboard, runs the program on the host and tells the page when
// it has ended.
int start_program(ProgramEntry entry) {
    WebHost web;
    // The picture the program copies goes onto the system clipboard as PNG,
    // the one picture format browsers take, and a text a field copies as
    // text; the program's own clipboard keeps every format.
    set_clipboard_changed_hook([&web](uint32_t) {
        if (std::optional<std::vector<uint8_t>> png = clipboard_bytes("image/png")) {
            web.page().copy_png(std::move(*png));
        } else if (std::optional<std::vector<uint8_t>> text = clipboard_bytes("UTF8_STRING")) {
            web.page().copy_text(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
        }
    });
    int code = run_program(entry, web);
    set_clipboard_changed_hook(nullptr);
    web.page().program_ended(code);
    return code;
}

}  // namespace platform
