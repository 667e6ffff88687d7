#include "platform/host/x11/clipboard_link.h"

#include "platform/clipboard/host.h"
#include "platform/host/x11/selection.h"
#include "platform/host/x11/x11_host.h"

namespace platform {

ClipboardLink::ClipboardLink(X11Host& host)
    : host_(host), selection_(std::make_unique<ClipboardSelection>(host.display())) {
    ClipboardSelection* selection = selection_.get();
    host_.event_hook = [selection](XEvent& ev) { return selection->handle_event(ev); };
    set_desktop_text_hook([selection, &host]() -> std::optional<std::string> {
        if (host.lost()) return std::nullopt;
        return selection->foreign_text(current_event_time(), kPasteWait,
                                       [&host](int ms) { return host.serve_events(ms); });
    });
}

ClipboardLink::~ClipboardLink() { close(); }

void ClipboardLink::close() {
    host_.event_hook = nullptr;
    set_desktop_text_hook({});
    if (!selection_) return;
    // What the program copied outlives it in a clipboard manager, if one runs.
    if (!host_.lost() && selection_->owns()) selection_->hand_over_to_manager();
    selection_.reset();  // on a server that has gone, Xlib does nothing more
}

}  // namespace platform
