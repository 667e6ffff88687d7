// The X11 host's events: what the server sends becomes host events, in the
// order it came. Keys go through keysyms (and the input method where there
// is one); mouse positions are scaled back to emulated pixels relative to
// the platform's frame; the window manager's moves, resizes, minimising,
// restoring, activation and close requests, and the keyboard going to
// another program, become the events the platform acts on. Events about a change the host asked for itself are not
// reported back.
#include <X11/Xutil.h>

#include <algorithm>
#include <string_view>

#include "platform/core/charset.h"
#include "platform/host/x11/keys.h"
#include "platform/host/x11/x11_host.h"

namespace platform {

namespace {

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

X11Host::Entry* X11Host::entry_of(::Window xwin) {
    auto it = by_xwin_.find(xwin);
    if (it == by_xwin_.end()) return nullptr;
    return windows_.find(it->second);
}

void X11Host::queue(HostEventKind kind, HWND hwnd) {
    HostEvent ev = window_event(kind, hwnd);
    ev.time = now();
    events_.push_back(ev);
}

void X11Host::pump(bool read) {
    if (!read) {
        auto t = std::chrono::steady_clock::now();
        read = t >= next_read_;
        if (read) next_read_ = t + kReadEvery;
    }
    while (!c_.lost && (read ? XPending(c_.display) : XEventsQueued(c_.display, QueuedAlready)) > 0) {
        XEvent ev;
        XNextEvent(c_.display, &ev);
        if (XFilterEvent(&ev, None)) continue;  // the input method's own
        if (event_hook && event_hook(ev)) continue;
        translate(ev);
    }
    // Whatever the server had sent has been read: a focus that left and
    // came into no other window of the program went to another program.
    if (read && focus_out_) settle_focus_out(nullptr);
}

// The focus that leaves a window of the program either comes straight into
// another of its windows, whose FocusIn is then the very next event, or
// goes to another program, and every key release with it.
void X11Host::settle_focus_out(const XEvent* next) {
    HWND left = *focus_out_;
    focus_out_.reset();
    bool ours = next && next->type == FocusIn && entry_of(next->xfocus.window);
    if (!ours) queue(HostEventKind::FocusLost, left);
}

void X11Host::translate(XEvent& ev) {
    if (focus_out_) settle_focus_out(&ev);
    if (ev.type == MappingNotify) {
        XRefreshKeyboardMapping(&ev.xmapping);
        return;
    }
    Entry* e = entry_of(ev.xany.window);
    if (!e) return;
    switch (ev.type) {
    case Expose: {
        int s = c_.scale;
        Rect shown = shown_part(*e);
        Rect area{floor_div(ev.xexpose.x, s), floor_div(ev.xexpose.y, s),
                  floor_div(ev.xexpose.x + ev.xexpose.width + s - 1, s),
                  floor_div(ev.xexpose.y + ev.xexpose.height + s - 1, s)};
        redraw(*e, area.offset(shown.left, shown.top));
        if (ev.xexpose.count == 0) XFlush(c_.display);
        break;
    }
    case KeyPress:
    case KeyRelease: on_key(*e, ev.xkey); break;
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify: on_button(*e, ev); break;
    case ConfigureNotify: on_configure(*e, ev.xconfigure); break;
    case MapNotify: on_map(*e, true); break;
    case UnmapNotify: on_map(*e, false); break;
    case FocusIn:
    case FocusOut: on_focus(*e, ev.xfocus); break;
    case DestroyNotify:
        if (ev.xdestroywindow.window == e->xwin) on_destroyed(*e);
        break;
    case ClientMessage:
        if (ev.xclient.message_type == c_.atoms[kWmProtocols] && ev.xclient.format == 32 &&
            static_cast<Atom>(ev.xclient.data.l[0]) == c_.atoms[kWmDeleteWindow])
            queue(HostEventKind::Close, e->info.hwnd);
        break;
    default: break;
    }
}

void X11Host::on_key(Entry& e, XKeyEvent& ev) {
    HostEvent out;
    out.hwnd = e.info.hwnd;
    out.time = ev.time;
    if (ev.type == KeyRelease) {
        KeySym sym = NoSymbol;
        XLookupString(&ev, nullptr, 0, &sym, nullptr);
        UINT vk = key_event_vk(c_.display, ev, sym);
        if (!vk) return;
        out.kind = HostEventKind::KeyUp;
        out.vk = vk;
        events_.push_back(out);
        return;
    }
    char buf[64];
    KeySym sym = NoSymbol;
    std::vector<uint32_t> chars;
    bool has_sym = true;
    if (e.xic) {
        Status status = 0;
        int n = Xutf8LookupString(e.xic, &ev, buf, sizeof buf, &sym, &status);
        if (status == XBufferOverflow) n = 0;
        has_sym = status == XLookupKeySym || status == XLookupBoth;
        if (status == XLookupChars || status == XLookupBoth) chars = decode_utf8(std::string_view(buf, size_t(std::max(n, 0))));
    } else {
        int n = XLookupString(&ev, buf, sizeof buf, &sym, nullptr);
        // Latin-1, whose bytes are their own code points.
        for (int i = 0; i < n; ++i) chars.push_back(static_cast<unsigned char>(buf[i]));
    }
    UINT vk = has_sym ? key_event_vk(c_.display, ev, sym) : 0;
    size_t first = 0;
    if (vk) {
        out.kind = HostEventKind::KeyDown;
        out.vk = vk;
        // A key that types one character carries it; more come as characters of their own.
        if (chars.size() == 1) {
            out.ch = chars[0];
            first = 1;
        }
        events_.push_back(out);
    }
    for (size_t i = first; i < chars.size(); ++i) {
        HostEvent c;
        c.kind = HostEventKind::Char;
        c.hwnd = e.info.hwnd;
        c.ch = chars[i];
        c.time = out.time;
        events_.push_back(c);
    }
}

void X11Host::on_button(Entry& e, const XEvent& ev) {
    HostEvent out;
    out.hwnd = e.info.hwnd;
    out.time = ev.type == MotionNotify ? ev.xmotion.time : ev.xbutton.time;
    int x, y;
    if (ev.type == MotionNotify) {
        out.kind = HostEventKind::MouseMove;
        x = ev.xmotion.x;
        y = ev.xmotion.y;
    } else {
        unsigned b = ev.xbutton.button;
        if (b == Button1) out.button = kLeftButton;
        else if (b == Button2) out.button = kMiddleButton;
        else if (b == Button3) out.button = kRightButton;
        else return;  // wheels: the old platform had none
        out.kind = ev.type == ButtonPress ? HostEventKind::MouseDown : HostEventKind::MouseUp;
        x = ev.xbutton.x;
        y = ev.xbutton.y;
    }
    // Relative to the platform's frame, of which the window shows a part.
    Rect shown = shown_part(e);
    out.x = floor_div(x, c_.scale) + shown.left;
    out.y = floor_div(y, c_.scale) + shown.top;
    events_.push_back(out);
}

void X11Host::on_configure(Entry& e, const XConfigureEvent& ev) {
    if (ev.serial < e.configure_serial) return;  // overtaken by a later request of the host's own
    int x = ev.x, y = ev.y;
    if (managed(e) && !ev.send_event) {
        // Reparented: the coordinates are in the window manager's frame.
        ::Window child;
        if (!XTranslateCoordinates(c_.display, e.xwin, c_.root, 0, 0, &x, &y, &child)) return;
    }
    int s = c_.scale;
    const Edges& f = e.info.wm_frame;
    Rect frame;
    frame.left = floor_div(x, s) - f.left;
    frame.top = floor_div(y, s) - f.top;
    frame.right = frame.left + ev.width / s + f.left + f.right;
    frame.bottom = frame.top + ev.height / s + f.top + f.bottom;
    if (frame == e.known) return;
    Rect before = e.known;
    e.known = frame;
    if (e.info.kind == HostWindow::Kind::Popup) return;  // placed by the platform alone
    if (frame.left != before.left || frame.top != before.top) {
        HostEvent m = moved_event(e.info.hwnd, frame.left, frame.top);
        m.time = now();
        events_.push_back(m);
    }
    if (frame.width() != before.width() || frame.height() != before.height()) {
        HostEvent r = resized_event(e.info.hwnd, frame.width(), frame.height());
        r.time = now();
        events_.push_back(r);
    }
}

void X11Host::on_map(Entry& e, bool mapped) {
    if (mapped) {
        bool restored = !e.mapped;  // the window manager brought back what it had minimised
        e.viewable = true;
        e.mapped = true;
        if (restored && e.info.minimized) queue(HostEventKind::Restored, e.info.hwnd);
        if (focus_pending_ == e.info.hwnd) {
            focus_pending_ = nullptr;
            request_focus(e);
        }
        if (grab_pending_ && windows_.grab == e.info.hwnd) try_grab();
        return;
    }
    e.viewable = false;
    if (e.expected_unmaps > 0) {
        --e.expected_unmaps;
        return;
    }
    // Unmapped by someone else: the window manager minimised it.
    e.mapped = false;
    if (e.info.kind != HostWindow::Kind::Popup && e.info.visible && !e.info.minimized)
        queue(HostEventKind::Minimized, e.info.hwnd);
}

// The host's own windows are forgotten before the server reports them
// destroyed, so this one was destroyed by another program (a window killer,
// xdotool windowclose). The entry stays until the platform lets the window
// go, and the platform decides what becomes of it.
void X11Host::on_destroyed(Entry& e) {
    by_xwin_.erase(e.xwin);
    e.gone = true;
    e.mapped = e.viewable = false;
    if (e.xic) XDestroyIC(e.xic);
    e.xic = nullptr;
    if (windows_.grab == e.info.hwnd) XUngrabPointer(c_.display, CurrentTime);
    if (focus_pending_ == e.info.hwnd) focus_pending_ = nullptr;
    queue(HostEventKind::Destroyed, e.info.hwnd);
}

void X11Host::on_focus(Entry& e, const XFocusChangeEvent& ev) {
    if (ev.mode == NotifyGrab || ev.mode == NotifyUngrab) return;
    if (ev.detail == NotifyInferior || ev.detail == NotifyPointer || ev.detail == NotifyPointerRoot ||
        ev.detail == NotifyDetailNone)
        return;
    if (ev.type == FocusOut) {
        if (e.xic) XUnsetICFocus(e.xic);
        focus_out_ = e.info.hwnd;
        return;
    }
    if (e.xic) XSetICFocus(e.xic);
    if (ev.serial < focus_serial_) return;  // a focus change the host has since overtaken
    if (e.info.kind == HostWindow::Kind::Popup || e.info.hwnd == windows_.active) return;
    queue(HostEventKind::Activated, e.info.hwnd);
}

}  // namespace platform
