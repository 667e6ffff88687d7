// The X11 host's window set, presentation, focus, grab and clock.
#include "platform/host/x11/x11_host.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>

#include <algorithm>
#include <clocale>

#include "platform/host/x11/placement.h"
#include "platform/host/x11/properties.h"

namespace platform {

namespace {

constexpr long kEventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | StructureNotifyMask | FocusChangeMask;

}  // namespace

std::unique_ptr<X11Host> X11Host::open(std::string& error) {
    std::unique_ptr<X11Host> h(new X11Host);
    if (!open_connection(h->c_, error)) return nullptr;
    X11Connection& c = h->c_;
    if (c.visual->c_class != TrueColor && c.visual->c_class != DirectColor) {
        error = "vorn: the X display DISPLAY=\"" + std::string(DisplayString(c.display)) +
                "\" has no true-colour visual, which the program needs";
        close_connection(c);
        return nullptr;
    }
    h->format_ = PixelFormat{c.visual->red_mask, c.visual->green_mask, c.visual->blue_mask};
    h->gc_ = XCreateGC(c.display, c.root, 0, nullptr);
    h->shm_ = XShmQueryExtension(c.display);
    h->learn_server_time();
    // Held keys repeat as presses alone, with no release between, which the
    // platform takes for repeats.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(c.display, True, &detectable);
    // An input method, where the server has one; the character type only, so
    // that numbers are still read and written the program's way.
    std::setlocale(LC_CTYPE, "");
    if (XSupportsLocale()) {
        XSetLocaleModifiers("");
        h->xim_ = XOpenIM(c.display, nullptr, nullptr, nullptr);
    }
    return h;
}

X11Host::~X11Host() {
    if (c_.display && !c_.lost) {
        for (auto& [hwnd, e] : windows_.entries()) {
            if (e.xic) XDestroyIC(e.xic);
            e.image.reset();
            if (!e.gone) XDestroyWindow(c_.display, e.xwin);
        }
        if (xim_) XCloseIM(xim_);
        if (gc_) XFreeGC(c_.display, gc_);
    }
    windows_.entries().clear();
    close_connection(c_);
}

int X11Host::screen_width() const { return DisplayWidth(c_.display, c_.screen) / c_.scale; }
int X11Host::screen_height() const { return DisplayHeight(c_.display, c_.screen) / c_.scale; }

// The clock runs on the server's time base, so that the time of an input
// event (the server's stamp) and the time of anything else agree, and a
// change the program makes in answer to an event (taking the clipboard)
// can carry that event's time to the server.
Millis X11Host::now() {
    using namespace std::chrono;
    return server_base_ + static_cast<Millis>(duration_cast<milliseconds>(steady_clock::now() - start_).count());
}

void X11Host::learn_server_time() {
    // A change to a property of a window of our own comes back stamped.
    ::Window w = XCreateWindow(c_.display, c_.root, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    XSelectInput(c_.display, w, PropertyChangeMask);
    unsigned char none = 0;
    Atom stamp = XInternAtom(c_.display, "VORN_TIME", False);
    XChangeProperty(c_.display, w, stamp, XA_INTEGER, 8, PropModeAppend, &none, 0);
    XEvent ev;
    XWindowEvent(c_.display, w, PropertyChangeMask, &ev);
    XDestroyWindow(c_.display, w);
    start_ = std::chrono::steady_clock::now();
    server_base_ = c_.lost ? 1 : std::max<Millis>(ev.xproperty.time, 1);
}

bool X11Host::managed(const Entry& e) const { return e.info.kind != HostWindow::Kind::Popup && c_.window_manager; }

Rect X11Host::shown_part(const Entry& e) const {
    const Edges& f = e.info.wm_frame;
    Rect r{f.left, f.top, e.info.frame.width() - f.right, e.info.frame.height() - f.bottom};
    if (r.right <= r.left) r.right = r.left + 1;
    if (r.bottom <= r.top) r.bottom = r.top + 1;
    return r;
}

// A window manager puts its own frame where the platform's frame is; a bare
// server gets the shown part where it lies on the platform's screen.
void X11Host::x_geometry(const Entry& e, const Rect& frame, int& x, int& y, int& w, int& h) const {
    Rect shown = shown_part(e);
    int s = c_.scale;
    x = (frame.left + (managed(e) ? 0 : shown.left)) * s;
    y = (frame.top + (managed(e) ? 0 : shown.top)) * s;
    w = shown.width() * s;
    h = shown.height() * s;
}

// Where a main window or a dialog that the program places goes: what of it
// appears (the whole frame, which a window manager's stands in for, or the
// shown part on a bare server) lies on the work area. Pop-up menus stand
// where the platform puts them, on its screen.
Rect X11Host::placed(const Entry& e, const Rect& frame) const {
    if (e.info.kind == HostWindow::Kind::Popup) return frame;
    Rect appears = managed(e) ? Rect{0, 0, frame.width(), frame.height()} : shown_part(e);
    return fit_into(frame, appears, work_area(c_));
}

void X11Host::create_window(Entry& e, const Rect& frame) {
    int x, y, w, h;
    x_geometry(e, frame, x, y, w, h);
    XSetWindowAttributes a{};
    a.background_pixmap = None;  // the backing store repaints; the server need not clear first
    a.bit_gravity = NorthWestGravity;
    a.override_redirect = e.info.kind == HostWindow::Kind::Popup;
    a.event_mask = kEventMask;
    a.save_under = a.override_redirect;
    e.xwin = XCreateWindow(c_.display, c_.root, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                           CopyFromParent, InputOutput, CopyFromParent,
                           CWBackPixmap | CWBitGravity | CWOverrideRedirect | CWEventMask | CWSaveUnder, &a);
    by_xwin_[e.xwin] = e.info.hwnd;
    e.known = frame;
    set_fixed_properties(c_, e.xwin, e.info.kind);
    if (e.info.kind != HostWindow::Kind::Popup) {
        set_size_hints(c_, e.xwin, frame.left * c_.scale, frame.top * c_.scale, w, h, e.info.sizable, c_.scale);
        if (xim_) {
            e.xic = XCreateIC(xim_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, e.xwin,
                              XNFocusWindow, e.xwin, nullptr);
            long filter = 0;
            if (e.xic && !XGetICValues(e.xic, XNFilterEvents, &filter, nullptr))
                XSelectInput(c_.display, e.xwin, kEventMask | filter);
        }
    }
    e.image = std::make_unique<BackingImage>(c_.display, c_.visual, c_.depth, shm_);
}

void X11Host::configure(Entry& e, const Rect& frame) {
    int x, y, w, h;
    x_geometry(e, frame, x, y, w, h);
    if (e.info.kind != HostWindow::Kind::Popup)
        set_size_hints(c_, e.xwin, frame.left * c_.scale, frame.top * c_.scale, w, h, e.info.sizable, c_.scale);
    e.configure_serial = NextRequest(c_.display);
    XMoveResizeWindow(c_.display, e.xwin, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
    e.known = frame;
}

void X11Host::sync_mapping(Entry& e) {
    bool want = e.info.visible && !e.info.minimized;
    if (want && !e.mapped) {
        e.mapped = true;
        XMapRaised(c_.display, e.xwin);
    } else if (!want && e.mapped) {
        e.mapped = false;
        e.viewable = false;
        ++e.expected_unmaps;
        if (e.info.minimized && e.info.visible && managed(e))
            XIconifyWindow(c_.display, e.xwin, c_.screen);
        else if (managed(e))
            XWithdrawWindow(c_.display, e.xwin, c_.screen);
        else
            XUnmapWindow(c_.display, e.xwin);
    }
}

void X11Host::update_window(const HostWindow& window, std::shared_ptr<const Surface> surface) {
    if (c_.lost) return;
    HostWindow old;
    if (const Entry* known = windows_.find(window.hwnd)) old = known->info;
    bool fresh = false;
    Entry& e = windows_.put(window, std::move(surface), fresh);
    if (e.gone) return;
    // A frame the server does not have yet is the program's placing (the
    // window manager's own moves come back as the frame the server has).
    Rect frame = fresh || window.frame != e.known ? placed(e, window.frame) : window.frame;
    if (fresh) create_window(e, frame);
    if (fresh || old.title != window.title) set_title(c_, e.xwin, window.title);
    if (window.kind != HostWindow::Kind::Popup) {
        if (fresh || old.icon != window.icon) set_icon(c_, e.xwin, window.icon);
        if (fresh || old.owner != window.owner) {
            const Entry* owner = windows_.find(window.owner);
            set_transient_for(c_, e.xwin, owner ? owner->xwin : 0);
        }
    }
    if (!fresh && (frame != e.known || window.wm_frame != old.wm_frame || window.sizable != old.sizable))
        configure(e, frame);
    // The platform learns of a window moved onto the screen as of any move,
    // once for each such move.
    if (window.frame == e.known) e.moved_to = Rect{};
    if (frame != window.frame && frame != e.moved_to) {
        e.moved_to = frame;
        HostEvent m = moved_event(window.hwnd, frame.left, frame.top);
        m.time = now();
        events_.push_back(m);
    }
    // A resized surface is all changed, and converted whole by the present
    // that follows.
    if (e.surface) e.image->resize(e.surface->width() * c_.scale, e.surface->height() * c_.scale);
    sync_mapping(e);
    XFlush(c_.display);
}

void X11Host::destroy_window(HWND hwnd) {
    Entry* found = windows_.find(hwnd);
    if (!found) return;
    Entry& e = *found;
    if (!c_.lost && !e.gone) {
        if (windows_.grab == hwnd) XUngrabPointer(c_.display, CurrentTime);
        if (e.xic) XDestroyIC(e.xic);
        e.image.reset();
        XDestroyWindow(c_.display, e.xwin);
        XFlush(c_.display);
    }
    if (!e.gone) by_xwin_.erase(e.xwin);
    windows_.remove(hwnd);
    if (focus_pending_ == hwnd) focus_pending_ = nullptr;
}

void X11Host::restack(std::span<const HWND> bottom_to_top) {
    if (c_.lost) return;
    if (!windows_.restack(bottom_to_top)) return;
    // Raising each in turn, bottom first, leaves them in this order with a
    // window manager (which sees each as a request) and without.
    for (HWND h : windows_.order()) {
        const Entry* e = windows_.find(h);
        if (e && e->mapped) XRaiseWindow(c_.display, e->xwin);
    }
    XFlush(c_.display);
}

void X11Host::request_focus(Entry& e) {
    if (c_.window_manager) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = e.xwin;
        ev.xclient.message_type = c_.atoms[kNetActiveWindow];
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = 1;  // from an application
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(c_.display, c_.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    }
    focus_serial_ = NextRequest(c_.display);
    XSetInputFocus(c_.display, e.xwin, RevertToParent, CurrentTime);
    XFlush(c_.display);
}

void X11Host::activate(HWND hwnd) {
    windows_.active = hwnd;
    focus_pending_ = nullptr;
    if (c_.lost) return;
    Entry* e = windows_.find(hwnd);
    if (!e || e->info.kind == HostWindow::Kind::Popup) return;
    if (!e->viewable) {
        focus_pending_ = hwnd;  // asked for again once the window shows
        return;
    }
    request_focus(*e);
}

void X11Host::try_grab() {
    grab_pending_ = false;
    const Entry* e = windows_.find(windows_.grab);
    if (!e) return;
    if (!e->viewable) {
        grab_pending_ = true;
        return;
    }
    int r = XGrabPointer(c_.display, e->xwin, False,
                         ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync, None,
                         None, CurrentTime);
    if (r != GrabSuccess) grab_pending_ = true;
}

void X11Host::grab_mouse(HWND hwnd) {
    windows_.grab = hwnd;
    if (c_.lost) return;
    if (!hwnd) {
        grab_pending_ = false;
        XUngrabPointer(c_.display, CurrentTime);
        XFlush(c_.display);
        return;
    }
    try_grab();
}

void X11Host::set_palette(const HardwarePalette& palette, uint64_t version) {
    if (palette_known_ && version == palette_version_) return;
    palette_version_ = version;
    palette_known_ = true;
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i] = format_.rgb(palette[i]);
}

// Sends a part of the surface that the backing store already holds.
void X11Host::redraw(Entry& e, const Rect& surface_area) {
    Rect shown = shown_part(e);
    Rect r = surface_area.intersect(shown);
    if (r.empty()) return;
    int s = c_.scale;
    e.image->put(e.xwin, gc_, r.left * s, r.top * s, (r.left - shown.left) * s, (r.top - shown.top) * s,
                 r.width() * s, r.height() * s);
}

void X11Host::present(HWND hwnd, const Surface& surface, const HardwarePalette& palette, uint64_t palette_version,
                      std::span<const Rect> dirty) {
    if (c_.lost) return;
    Entry* found = windows_.find(hwnd);
    if (!found || found->gone) return;
    Entry& e = *found;
    set_palette(palette, palette_version);
    int w = surface.width() * c_.scale, h = surface.height() * c_.scale;
    Rect whole = surface.bounds();
    if (e.image->width() != std::max(w, 1) || e.image->height() != std::max(h, 1)) {
        e.image->resize(w, h);
        dirty = std::span<const Rect>(&whole, 1);
    }
    for (const Rect& r : dirty) {
        e.image->convert(surface, r, c_.scale, slots_, format_);
        if (e.mapped) redraw(e, r);
    }
    XFlush(c_.display);
}

bool X11Host::wait_event(HostEvent& out, Millis timeout) {
    using namespace std::chrono;
    auto deadline = timeout == kWaitForever ? steady_clock::time_point::max()
                                            : steady_clock::now() + milliseconds(timeout);
    for (;;) {
        if (!events_.empty()) {
            out = events_.front();
            events_.pop_front();
            return true;
        }
        if (!c_.lost) pump(timeout != 0);
        if (c_.lost) {
            out = HostEvent{};
            out.kind = HostEventKind::Ended;
            out.time = now();
            return true;
        }
        if (!events_.empty()) continue;
        auto left = deadline - steady_clock::now();
        if (timeout == 0 || left <= steady_clock::duration::zero()) return false;
        int wait_ms = -1;
        if (deadline != steady_clock::time_point::max()) {
            auto ms = duration_cast<milliseconds>(left).count() + 1;
            wait_ms = static_cast<int>(std::min<long long>(ms, 1 << 30));
        }
        pollfd p{ConnectionNumber(c_.display), POLLIN, 0};
        poll(&p, 1, wait_ms);
    }
}

bool X11Host::serve_events(Millis timeout) {
    if (c_.lost) return false;
    if (XEventsQueued(c_.display, QueuedAfterFlush) == 0) {
        pollfd p{ConnectionNumber(c_.display), POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<Millis>(timeout, 1 << 30)));
    }
    pump(true);
    return !c_.lost;
}

}  // namespace platform
