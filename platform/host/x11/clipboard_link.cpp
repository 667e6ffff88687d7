#include "platform/host/x11/clipboard_link.h"

#include "platform/host/x11/x11_host.h"

namespace platform {

class ClipboardSelection {};  // until the selection owner is linked in

ClipboardLink::ClipboardLink(X11Host& host) : host_(host) {}

ClipboardLink::~ClipboardLink() { close(); }

void ClipboardLink::close() {
    host_.event_hook = nullptr;
    selection_.reset();
}

}  // namespace platform
