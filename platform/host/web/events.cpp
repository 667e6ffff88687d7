// The web host's events: what the page's shell wrote becomes host events,
// in the order it came. Mouse events go to the window under the mouse, or
// to the one that has grabbed it, relative to its frame; keys and typed
// characters go to the active window. A new size of the page resizes the
// screen; the page losing the focus is the keyboard going to another
// program. A text pasted into the page is another program's text on the
// desktop's clipboard, for the key that pastes it, which the page sends
// after it.
#include "platform/clipboard/host.h"
#include "platform/host/web/keys.h"
#include "platform/host/web/web_host.h"
#include "platform/messages/messages.h"

namespace platform {

namespace {

uint8_t mouse_button(int dom_button) {
    switch (dom_button) {
    case 0: return kLeftButton;
    case 1: return kMiddleButton;
    case 2: return kRightButton;
    default: return 0;  // the back and forward buttons: the old platform had none
    }
}

}  // namespace

void WebHost::translate(const PageEvent& ev) {
    switch (ev.kind) {
    case PageEventKind::MouseMove:
    case PageEventKind::MouseDown:
    case PageEventKind::MouseUp: on_mouse(ev); break;
    case PageEventKind::KeyDown:
    case PageEventKind::KeyUp: on_key(ev); break;
    case PageEventKind::Resized: resize_screen(ev.x, ev.y); break;
    case PageEventKind::Blurred: queue(window_event(HostEventKind::FocusLost, screen_.active())); break;
    case PageEventKind::Pasted: on_pasted(ev); break;
    case PageEventKind::Typed: {
        HostEvent out = window_event(HostEventKind::Char, screen_.active());
        out.ch = ev.ch;
        if (out.ch) queue(out);
        break;
    }
    default: break;
    }
}

void WebHost::on_mouse(const PageEvent& ev) {
    HostEventKind kind = ev.kind == PageEventKind::MouseMove   ? HostEventKind::MouseMove
                         : ev.kind == PageEventKind::MouseDown ? HostEventKind::MouseDown
                                                                : HostEventKind::MouseUp;
    uint8_t button = kind == HostEventKind::MouseMove ? 0 : mouse_button(ev.button);
    if (kind != HostEventKind::MouseMove && !button) return;
    queue(screen_.mouse_event(kind, ev.x, ev.y, button));
}

// The pieces come in order, none of them between the keys they paste for.
void WebHost::on_pasted(const PageEvent& ev) {
    pasted_ += ev.text;
    if (ev.x != 1) return;
    clipboard_offered_text(pasted_);
    pasted_.clear();
}

void WebHost::on_key(const PageEvent& ev) {
    WebKey key{ev.code, ev.name, ev.ch, (ev.modifiers & kPageCtrl) != 0, (ev.modifiers & kPageAlt) != 0};
    UINT vk = web_key_vk(key);
    HostEvent out;
    out.hwnd = screen_.active();
    if (ev.kind == PageEventKind::KeyUp) {
        if (!vk) return;
        out.kind = HostEventKind::KeyUp;
        out.vk = vk;
        queue(out);
        return;
    }
    out.ch = web_key_char(key);
    if (!vk) {
        // A character with no key of its own (a composed one, say).
        if (!out.ch) return;
        out.kind = HostEventKind::Char;
        queue(out);
        return;
    }
    out.kind = HostEventKind::KeyDown;
    out.vk = vk;
    queue(out);
}

}  // namespace platform
