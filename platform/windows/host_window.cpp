// What the host is told of each top-level window: its kind, its owner,
// frame, state, title, class and icon, and the part of its frame that a
// window manager stands in for.
#include "platform/core/charset.h"
#include "platform/windows/internal.h"

namespace platform {

HostWindow::Kind host_kind_for(const Window& w) {
    if (w.cls && w.cls->name == kMenuClass) return HostWindow::Kind::Popup;
    if ((w.style & WS_POPUP) && (w.style & WS_CAPTION) != WS_CAPTION && !(w.ex_style & WS_EX_DLGMODALFRAME))
        return HostWindow::Kind::Popup;
    if (w.owner || (w.style & WS_POPUP)) return HostWindow::Kind::Dialog;
    return HostWindow::Kind::Main;
}

void sync_host_window(Window& w) {
    if (is_child(w)) return;
    HostWindow hw;
    hw.hwnd = w.self;
    hw.kind = w.host_kind;
    hw.owner = w.owner;
    hw.frame = w.rect;
    hw.visible = w.visible;
    hw.minimized = w.minimized;
    hw.title = utf8_of_text(w.text);
    hw.class_name = w.cls ? w.cls->name : "";
    if (w.host_kind != HostWindow::Kind::Popup) {
        Insets in = frame_insets(w.style, w.ex_style, false);
        hw.wm_frame = Edges{in.left, in.top, in.right, in.bottom};
    }
    hw.sizable = (w.style & WS_THICKFRAME) != 0;
    hw.icon = w.cls ? w.cls->icon : nullptr;
    // What a hidden window drew was never presented: a window that shows
    // again is presented whole. A move or a new title changes no pixel.
    bool shown = w.visible && !w.minimized;
    if (w.surface && shown && !w.shown_on_host) w.surface->mark_all_dirty();
    w.shown_on_host = shown;
    host().update_window(hw, w.surface);
}

}  // namespace platform
