// The Wayland host's window set, presentation, scale, focus and clock.
#include "platform/host/wayland/wayland_host.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/wayland/data_device.h"
#include "xdg-shell-client-protocol.h"

namespace platform {

namespace {

// A pop-up that the compositor dismissed (the user clicked outside the
// program's windows) is told to the platform as such a click, far outside.
constexpr int kFarOutside = -30000;

// Reading the connection costs a system call even when nothing has come,
// and a render looks for input between every two rows: without a wait it
// is read at most this often, and otherwise only what was read is taken.
constexpr auto kReadEvery = std::chrono::microseconds(1000);

}  // namespace

std::unique_ptr<WaylandHost> WaylandHost::open(std::string& error) {
    std::unique_ptr<WaylandHost> h(new WaylandHost);
    WaylandHost* self = h.get();
    h->c_.output_added = [self](wl_output* output, uint32_t name) { self->outputs_.add(output, name); };
    h->c_.global_removed = [self](uint32_t name) { self->output_removed(name); };
    h->c_.seat_added = [self](wl_seat* seat) {
        self->seat_ = std::make_unique<Seat>(seat, self->c_, static_cast<SeatEvents&>(*self),
                                             [self] { return self->now(); });
    };
    h->outputs_.changed = [self] { self->update_scale(); };
    if (!open_connection(h->c_, error)) return nullptr;  // the destructor lets go of what was had
    const char* decorations = std::getenv("VORN_WAYLAND_DECORATIONS");
    h->decline_decorations_ = decorations && std::strcmp(decorations, "client") == 0;
    if (h->seat_) h->data_ = std::make_unique<DataDevice>(h->c_, *h->seat_);
    // The seat's and the outputs' first descriptions.
    wl_display_roundtrip(h->c_.display);
    h->update_scale();
    return h;
}

WaylandHost::~WaylandHost() {
    data_.reset();
    // Pop-ups go before the windows they belong to.
    for (auto& [hwnd, e] : windows_.entries())
        if (e.shell && e.shell->is_popup()) unmap(*e.shell);
    windows_.entries().clear();
    seat_.reset();
    outputs_.changed = nullptr;
    outputs_.clear();
    close_connection(c_);
}

Millis WaylandHost::now() {
    using namespace std::chrono;
    return 1 + static_cast<Millis>(duration_cast<milliseconds>(steady_clock::now() - start_).count());
}

int WaylandHost::screen_width() const {
    const Output* o = outputs_.first();
    return o ? std::max(o->width() / scale_.block, 1) : 1024;
}

int WaylandHost::screen_height() const {
    const Output* o = outputs_.first();
    return o ? std::max(o->height() / scale_.block, 1) : 768;
}

// Scale.

// The program's screen follows the output: a new mode or a new scale is
// a new size, which the platform hears of once it has a display.
void WaylandHost::follow_screen() {
    int w = screen_width(), h = screen_height();
    if (w == screen_w_ && h == screen_h_) return;
    bool first = screen_w_ == 0;
    screen_w_ = w;
    screen_h_ = h;
    if (!first) {
        HostEvent ev = screen_resized_event(w, h);
        ev.time = now();
        events_.push_back(ev);
    }
}

void WaylandHost::update_scale() {
    // The main window's outputs and preferred scale decide; before it
    // shows, the outputs there are.
    const ShellWindow* main = nullptr;
    for (auto& [hwnd, e] : windows_.entries())
        if (e.info.kind == HostWindow::Kind::Main && e.shell && e.shell->mapped()) main = e.shell.get();
    PixelScale scale = main && main->preferred_scale > 0
                           ? PixelScale::fractional(main->preferred_scale)
                           : PixelScale::whole(outputs_.scale_of(main ? main->outputs : std::vector<wl_output*>{}));
    if (scale == scale_) {
        follow_screen();
        return;
    }
    scale_ = scale;
    for (auto& [hwnd, e] : windows_.entries()) {
        e.whole = true;
        fit_buffers(e);
        convert(e, {});
        if (e.shell) commit(*e.shell);
    }
    follow_screen();
    c_.flush();
}

void WaylandHost::scale_changed(ShellWindow&) { update_scale(); }

// An output withdrawn (or another global: then nothing happens). The
// windows forget it before it is destroyed, so that no window's list holds
// an output that is gone, and the scale follows the outputs left.
void WaylandHost::output_removed(uint32_t name) {
    if (const Output* o = outputs_.named(name))
        for (auto& [hwnd, e] : windows_.entries())
            if (e.shell) std::erase(e.shell->outputs, o->output);
    outputs_.remove(name);
}

int WaylandHost::cursor_scale(wl_surface* surface) {
    Entry* e = entry_of(surface);
    return outputs_.scale_of(e && e->shell ? e->shell->outputs : std::vector<wl_output*>{});
}

// The window set.

WaylandHost::Entry* WaylandHost::entry_of(const ShellWindow& w) { return windows_.find(w.hwnd); }

WaylandHost::Entry* WaylandHost::entry_of(wl_surface* surface) {
    if (!surface) return nullptr;
    for (auto& [hwnd, e] : windows_.entries())
        if (e.shell && e.shell->surface == surface) return &e;
    return nullptr;
}

bool WaylandHost::decorated(const Entry& e) const {
    if (e.info.kind == HostWindow::Kind::Popup) return false;
    // Until the compositor answers, what was asked for.
    if (e.shell && e.shell->configured) return e.shell->server_side;
    return c_.decoration_manager && !decline_decorations_;
}

Rect WaylandHost::shown_part(const Entry& e) const {
    Rect whole{0, 0, e.info.frame.width(), e.info.frame.height()};
    if (!decorated(e)) return whole;
    const Edges& f = e.info.wm_frame;
    Rect r{f.left, f.top, whole.right - f.right, whole.bottom - f.bottom};
    if (r.right <= r.left) r.right = r.left + 1;
    if (r.bottom <= r.top) r.bottom = r.top + 1;
    return r;
}

void WaylandHost::fit_buffers(Entry& e) {
    if (!e.shell) return;
    Rect shown = shown_part(e);
    ShellWindow& w = *e.shell;
    w.logical_width = scale_.to_logical(shown.width());
    w.logical_height = scale_.to_logical(shown.height());
    if (!w.buffers.resize(scale_.device_size(w.logical_width), scale_.device_size(w.logical_height))) e.whole = true;
    w.buffer_scale = scale_.block;
    if (w.toplevel && !e.info.sizable) set_fixed_size(w, w.logical_width, w.logical_height);
}

void WaylandHost::convert(Entry& e, std::span<const Rect> dirty) {
    if (!e.shell || !e.surface || !palette_known_) return;
    Rect shown = shown_part(e);
    if (e.whole) {
        e.whole = false;
        e.shell->buffers.convert(*e.surface, e.surface->bounds(), shown, scale_.block, slots_);
        return;
    }
    for (const Rect& r : dirty) e.shell->buffers.convert(*e.surface, r, shown, scale_.block, slots_);
}

void WaylandHost::map(Entry& e) {
    ShellWindow& w = *e.shell;
    if (e.info.kind == HostWindow::Kind::Popup) {
        Entry* parent = windows_.find(e.info.owner);
        if (!parent || !parent->shell || !parent->shell->mapped()) return;  // nothing to hang it on
        Rect origin = shown_part(*parent);
        int dx = e.info.frame.left - (parent->info.frame.left + origin.left);
        int dy = e.info.frame.top - (parent->info.frame.top + origin.top);
        e.popup_at = Rect{dx, dy, dx + e.info.frame.width(), dy + e.info.frame.height()};
        fit_buffers(e);
        map_popup(w, *parent->shell, scale_.to_logical(dx), scale_.to_logical(dy), w.logical_width, w.logical_height,
                  seat_ ? seat_->seat() : nullptr, seat_ ? seat_->last_press_serial() : 0);
    } else {
        Entry* owner = windows_.find(e.info.owner);
        ShellWindow* parent = owner && owner->shell && owner->shell->toplevel ? owner->shell.get() : nullptr;
        map_toplevel(w, e.info.title, parent, !decline_decorations_);
        fit_buffers(e);
    }
    e.minimize_asked = false;
    e.last_suggested_w = e.last_suggested_h = 0;
    e.whole = true;
    convert(e, {});
}

void WaylandHost::unmap_children(HWND hwnd) {
    for (auto& [h, e] : windows_.entries()) {
        if (e.info.owner != hwnd || !e.shell || !e.shell->is_popup()) continue;
        unmap_children(h);
        unmap(*e.shell);
    }
}

void WaylandHost::sync_shell(Entry& e, const HostWindow& old, bool fresh) {
    ShellWindow& w = *e.shell;
    bool popup = e.info.kind == HostWindow::Kind::Popup;
    // A minimised toplevel stays mapped: Wayland says nothing of its return,
    // and a surface the compositor no longer has could not be brought back.
    bool want = e.info.visible && !(popup && e.info.minimized);
    if (w.mapped() && popup) {
        Entry* parent = windows_.find(e.info.owner);
        bool moved = !parent || e.info.frame.width() != e.popup_at.width() ||
                     e.info.frame.height() != e.popup_at.height() || e.info.frame.left != old.frame.left ||
                     e.info.frame.top != old.frame.top;
        if (!want || moved) {
            unmap_children(e.info.hwnd);
            unmap(w);
        }
    } else if (w.mapped() && !want) {
        unmap_children(e.info.hwnd);
        unmap(w);
    }
    if (want && !w.mapped()) {
        map(e);
        return;
    }
    if (!w.mapped()) return;
    if (!fresh && old.title != e.info.title) set_toplevel_title(w, e.info.title);
    if (!fresh && old.owner != e.info.owner) {
        Entry* owner = windows_.find(e.info.owner);
        set_toplevel_parent(w, owner ? owner->shell.get() : nullptr);
    }
    if (e.info.minimized && !e.minimize_asked) {
        e.minimize_asked = true;
        set_minimized(w);
    } else if (!e.info.minimized) {
        e.minimize_asked = false;
    }
    fit_buffers(e);
}

void WaylandHost::update_window(const HostWindow& window, std::shared_ptr<const Surface> surface) {
    if (c_.lost) return;
    HostWindow old;
    if (const Entry* known = windows_.find(window.hwnd)) old = known->info;
    bool fresh = false;
    Entry& e = windows_.put(window, std::move(surface), fresh);
    if (fresh) e.shell = std::make_unique<ShellWindow>(c_, static_cast<ShellEvents&>(*this), window.hwnd);
    sync_shell(e, old, fresh);
    convert(e, {});
    commit(*e.shell);
    c_.flush();
}

void WaylandHost::destroy_window(HWND hwnd) {
    Entry* e = windows_.find(hwnd);
    if (!e) return;
    unmap_children(hwnd);
    e->shell.reset();
    windows_.remove(hwnd);
    if (!c_.lost) c_.flush();
    update_scale();
}

void WaylandHost::restack(std::span<const HWND> bottom_to_top) { windows_.restack(bottom_to_top); }

// The compositor gives the keyboard where the user points; a client can
// only ask. The window the platform activates is recorded, so that the
// compositor's own activation of it is not reported back.
void WaylandHost::activate(HWND hwnd) { windows_.active = hwnd; }

// While a button is held the compositor sends the pointer to the window it
// was pressed in; the platform's capture does the rest.
void WaylandHost::grab_mouse(HWND hwnd) { windows_.grab = hwnd; }

void WaylandHost::present(HWND hwnd, const Surface& surface, const HardwarePalette& palette, uint64_t palette_version,
                          std::span<const Rect> dirty) {
    if (c_.lost) return;
    Entry* e = windows_.find(hwnd);
    if (!e || !e->shell) return;
    if (!palette_known_ || palette_version != palette_version_) {
        palette_known_ = true;
        palette_version_ = palette_version;
        for (size_t i = 0; i < slots_.size(); ++i)
            slots_[i] = uint32_t(palette[i].r) << 16 | uint32_t(palette[i].g) << 8 | palette[i].b;
    }
    (void)surface;  // the same surface the window set holds
    // The buffers already fit: each change of the window's size, frame or
    // scale fits them again.
    convert(*e, dirty);
    if (commit(*e->shell)) c_.flush();
}

// The compositor's facts about a window.

void WaylandHost::configured(ShellWindow& w, int width, int height) {
    Entry* e = entry_of(w);
    if (!e) return;
    // The decoration is settled now: what the surface shows follows it.
    fit_buffers(*e);
    convert(*e, {});
    // A size the compositor suggests is the user's resize; one that only
    // repeats what the window committed (a floating window's size, echoed
    // back) or what it suggested before is none.
    bool echo = width == w.committed_width && height == w.committed_height;
    if (w.toplevel && width > 0 && height > 0 && !echo &&
        (width != e->last_suggested_w || height != e->last_suggested_h)) {
        e->last_suggested_w = width;
        e->last_suggested_h = height;
        Rect shown = shown_part(*e);
        int fw = scale_.to_program(width) + e->info.frame.width() - shown.width();
        int fh = scale_.to_program(height) + e->info.frame.height() - shown.height();
        if (e->info.sizable && (fw != e->info.frame.width() || fh != e->info.frame.height())) {
            HostEvent r = resized_event(e->info.hwnd, fw, fh);
            r.time = now();
            events_.push_back(r);
        }
    }
    commit(w);
}

void WaylandHost::close_requested(ShellWindow& w) { queue(HostEventKind::Close, w.hwnd); }

void WaylandHost::popup_dismissed(ShellWindow& w) {
    for (HostEventKind kind : {HostEventKind::MouseDown, HostEventKind::MouseUp}) {
        HostEvent ev;
        ev.kind = kind;
        ev.hwnd = w.hwnd;
        ev.button = kLeftButton;
        ev.x = ev.y = kFarOutside;
        ev.time = now();
        events_.push_back(ev);
    }
}

void WaylandHost::frame_shown(ShellWindow& w) { commit(w); }

void WaylandHost::queue(HostEventKind kind, HWND hwnd) {
    HostEvent ev = window_event(kind, hwnd);
    ev.time = now();
    events_.push_back(ev);
}

// The seat's facts.

HWND WaylandHost::window_of(wl_surface* surface, double x, double y, int& frame_x, int& frame_y) {
    Entry* e = entry_of(surface);
    if (!e) return nullptr;
    Rect shown = shown_part(*e);
    frame_x = scale_.program_at(x) + shown.left;
    frame_y = scale_.program_at(y) + shown.top;
    return e->info.hwnd;
}

void WaylandHost::input(const HostEvent& ev) {
    HostEvent out = ev;
    if (!out.hwnd) {
        Entry* e = entry_of(keyboard_surface_);
        out.hwnd = e ? e->info.hwnd : windows_.active;
    }
    events_.push_back(out);
}

void WaylandHost::keyboard_entered(wl_surface* surface) {
    keyboard_surface_ = surface;
    focus_left_ = false;
    Entry* e = entry_of(surface);
    if (!e || e->info.kind == HostWindow::Kind::Popup) return;
    if (e->info.minimized) queue(HostEventKind::Restored, e->info.hwnd);
    if (e->info.hwnd != windows_.active) queue(HostEventKind::Activated, e->info.hwnd);
}

// Moving between the program's own surfaces (into a pop-up's grab, say)
// leaves one and enters another at once: only a leave that no enter
// follows in the same read is the program's loss of the keyboard.
void WaylandHost::keyboard_left(wl_surface* surface) {
    if (keyboard_surface_ == surface) keyboard_surface_ = nullptr;
    focus_left_ = true;
}

// The platform's frame is the decoration: a press on its caption or a
// border hands the pointer to the compositor, which moves or sizes the
// toplevel itself; the new size comes back as a configure.
bool WaylandHost::begin_move(HWND hwnd) {
    Entry* e = windows_.find(hwnd);
    if (c_.lost || !e || !e->shell || !e->shell->toplevel || !seat_ || !seat_->last_button_serial()) return false;
    begin_interactive_move(*e->shell, seat_->seat(), seat_->last_button_serial());
    c_.flush();
    return true;
}

bool WaylandHost::begin_resize(HWND hwnd, FrameEdge edge) {
    Entry* e = windows_.find(hwnd);
    if (c_.lost || !e || !e->shell || !e->shell->toplevel || !seat_ || !seat_->last_button_serial() ||
        !e->info.sizable)
        return false;
    static constexpr uint32_t kEdges[] = {
        XDG_TOPLEVEL_RESIZE_EDGE_TOP,      XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM,    XDG_TOPLEVEL_RESIZE_EDGE_LEFT,
        XDG_TOPLEVEL_RESIZE_EDGE_RIGHT,    XDG_TOPLEVEL_RESIZE_EDGE_TOP_LEFT,  XDG_TOPLEVEL_RESIZE_EDGE_TOP_RIGHT,
        XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_LEFT, XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_RIGHT,
    };
    begin_interactive_resize(*e->shell, seat_->seat(), seat_->last_button_serial(), kEdges[size_t(edge)]);
    c_.flush();
    return true;
}

// The event loop.

void WaylandHost::pump(int timeout_ms) {
    std::vector<pollfd> fds;
    if (data_) data_->poll_fds(fds);
    c_.pump(fds, timeout_ms);
    if (data_) data_->serve(fds);
    if (focus_left_ && !keyboard_surface_) {
        // The keyboard went to another program.
        focus_left_ = false;
        queue(HostEventKind::FocusLost, windows_.active);
    }
    if (!c_.lost) c_.flush();
}

bool WaylandHost::wait_event(HostEvent& out, Millis timeout) {
    using namespace std::chrono;
    Millis deadline = timeout == kWaitForever ? kWaitForever : now() + timeout;
    for (;;) {
        if (!events_.empty()) {
            out = events_.front();
            events_.pop_front();
            return true;
        }
        if (c_.lost) {
            out = HostEvent{};
            out.kind = HostEventKind::Ended;
            out.time = now();
            return true;
        }
        Millis t = now();
        if (seat_ && seat_->take_repeat(t, out)) {
            out.hwnd = windows_.active;
            return true;
        }
        if (timeout == 0) {
            // Between two rows of a render: the connection is read now and then.
            auto clock = steady_clock::now();
            if (clock < next_read_) {
                if (wl_display_dispatch_pending(c_.display) < 0) c_.mark_lost();
                if (!events_.empty() || c_.lost) continue;
                return false;
            }
            next_read_ = clock + kReadEvery;
            pump(0);
            if (!events_.empty() || c_.lost) continue;
            return false;
        }
        Millis until = deadline;
        if (seat_) until = std::min(until, seat_->next_repeat());
        int wait_ms = -1;
        if (until != kWaitForever) wait_ms = int(std::min<Millis>(until > t ? until - t : 0, 1 << 30));
        // A transfer to a reader is looked at again now and then, to drop it once stale.
        if (data_ && data_->busy() && (wait_ms < 0 || wait_ms > 1000)) wait_ms = 1000;
        pump(wait_ms);
        if (!events_.empty() || c_.lost) continue;
        if (seat_ && seat_->next_repeat() <= now()) continue;
        if (deadline != kWaitForever && now() >= deadline) return false;
    }
}

}  // namespace platform
