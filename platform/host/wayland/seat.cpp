/*
 * Turns the callbacks of one wl_seat into HostEvents for SeatEvents. on_capabilities makes and
 * drops the pointer and keyboard objects, whose listeners feed the rest. Pointer callbacks store
 * the surface and position, and pointer_event asks SeatEvents for the window and its coordinates
 * before passing an event on. Until on_keymap has made state_, on_key and on_modifiers ignore what
 * they get. on_key only notes a repeating key; take_repeat hands out its repeats when asked.
 */
#include "platform/host/wayland/seat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-cursor.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/host/wayland/keys.h"

namespace platform {

const wl_seat_listener Seat::kSeatListener = {on_capabilities, on_name};
// Entries stand in the protocol's event order. The empty handlers are needed, because libwayland
// aborts on an event whose handler is null.
const wl_pointer_listener Seat::kPointerListener = {on_enter,  on_leave,       on_motion,    on_button,       on_axis,
                                                    on_frame,  on_axis_source, on_axis_stop, on_axis_discrete, on_axis_value120};
const wl_keyboard_listener Seat::kKeyboardListener = {on_keymap, on_key_enter, on_key_leave,
                                                      on_key,    on_modifiers, on_repeat_info};

// The listeners keep this as their data, so the Seat must stay at one address; c and events are
// references and must outlive it.
Seat::Seat(wl_seat* seat, const WaylandConnection& c, SeatEvents& events, std::function<Millis()> clock)
    : seat_(seat), c_(c), events_(events), clock_(std::move(clock)) {
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    wl_seat_add_listener(seat_, &kSeatListener, this);
}

Seat::~Seat() {
    if (pointer_) wl_pointer_release(pointer_);
    if (keyboard_) wl_keyboard_release(keyboard_);
    if (cursor_surface_) wl_surface_destroy(cursor_surface_);
    if (cursor_theme_) wl_cursor_theme_destroy(cursor_theme_);
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    if (xkb_) xkb_context_unref(xkb_);
}

void Seat::on_capabilities(void* data, wl_seat*, uint32_t caps) {
    auto* s = static_cast<Seat*>(data);
    bool pointer = caps & WL_SEAT_CAPABILITY_POINTER, keyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !s->pointer_) {
        s->pointer_ = wl_seat_get_pointer(s->seat_);
        wl_pointer_add_listener(s->pointer_, &kPointerListener, s);
    } else if (!pointer && s->pointer_) {
        wl_pointer_release(s->pointer_);
        s->pointer_ = nullptr;
        s->pointer_surface_ = nullptr;
    }
    if (keyboard && !s->keyboard_) {
        s->keyboard_ = wl_seat_get_keyboard(s->seat_);
        wl_keyboard_add_listener(s->keyboard_, &kKeyboardListener, s);
    } else if (!keyboard && s->keyboard_) {
        wl_keyboard_release(s->keyboard_);
        s->keyboard_ = nullptr;
        s->stop_repeat();
        // A released keyboard sends no leave, so its work is done here: name and vk stay, the
        // count and the reported flag return to zero.
        for (Modifier& m : s->modifiers_) m = Modifier{m.name, m.vk};
        if (s->keyboard_surface_) s->events_.keyboard_left(s->keyboard_surface_);
        s->keyboard_surface_ = nullptr;
    }
}

void Seat::note_serial(uint32_t serial, Millis time) {
    stamps_[stamp_count_ % stamps_.size()] = Stamp{time, serial};
    ++stamp_count_;
}

uint32_t Seat::serial_at(Millis time) const {
    // Walks from the newest stamp back, so of several at one time the latest wins. With stamps at
    // 100, 200 and 200, time 200 gives the third serial, 150 the first, and 50, before them all,
    // the third again.
    size_t n = std::min(stamp_count_, stamps_.size());
    const Stamp* before = nullptr;
    for (size_t k = 0; k < n; ++k) {
        const Stamp& s = stamps_[(stamp_count_ - 1 - k) % stamps_.size()];
        if (s.time == time) return s.serial;
        if (s.time < time && !before) before = &s;
    }
    if (before) return before->serial;
    return n ? stamps_[(stamp_count_ - 1) % stamps_.size()].serial : 0;
}

// The pointer.

void Seat::show_cursor(uint32_t serial) {
    if (!c_.compositor || !c_.shm) return;
    if (!cursor_surface_) cursor_surface_ = wl_compositor_create_surface(c_.compositor);
    int scale = pointer_surface_ ? std::max(events_.cursor_scale(pointer_surface_), 1) : 1;
    if (!cursor_theme_ || cursor_theme_scale_ != scale) {
        if (cursor_theme_) wl_cursor_theme_destroy(cursor_theme_);
        const char* size_text = std::getenv("XCURSOR_SIZE");
        int size = size_text ? std::atoi(size_text) : 0;
        // atoi gives 0 for text that is no number, so that, an unset variable and sizes out of
        // range all become 24; at scale 2 the theme loads at 48.
        if (size <= 0 || size > 256) size = 24;
        cursor_theme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), size * scale, c_.shm);
        cursor_theme_scale_ = scale;
    }
    wl_cursor* cursor = nullptr;
    if (cursor_theme_) {
        cursor = wl_cursor_theme_get_cursor(cursor_theme_, "left_ptr");
        if (!cursor) cursor = wl_cursor_theme_get_cursor(cursor_theme_, "default");
    }
    if (!cursor || cursor->image_count == 0) return;
    wl_cursor_image* image = cursor->images[0];
    // The buffer belongs to the theme and must not be destroyed here.
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (!buffer) return;
    wl_surface_set_buffer_scale(cursor_surface_, scale);
    wl_surface_attach(cursor_surface_, buffer, 0, 0);
    wl_surface_damage_buffer(cursor_surface_, 0, 0, int32_t(image->width), int32_t(image->height));
    wl_surface_commit(cursor_surface_);
    // The hotspot is in image pixels but the request takes surface units: 10 becomes 5 at scale 2.
    wl_pointer_set_cursor(pointer_, serial, cursor_surface_, int32_t(image->hotspot_x) / scale,
                          int32_t(image->hotspot_y) / scale);
}

void Seat::pointer_event(HostEventKind kind, uint8_t button, Millis time) {
    if (!pointer_surface_) return;
    HostEvent ev;
    ev.kind = kind;
    ev.button = button;
    ev.hwnd = events_.window_of(pointer_surface_, pointer_x_, pointer_y_, ev.x, ev.y);
    if (!ev.hwnd) return;
    ev.time = time;
    events_.input(ev);
}

void Seat::on_enter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    auto* s = static_cast<Seat*>(data);
    // Set first, because show_cursor reads this surface's scale and pointer_event drops events
    // without one. Entering counts as a move to the new position.
    s->pointer_surface_ = surface;
    s->pointer_x_ = wl_fixed_to_double(x);
    s->pointer_y_ = wl_fixed_to_double(y);
    s->show_cursor(serial);
    s->pointer_event(HostEventKind::MouseMove, 0, s->clock_());
}

void Seat::on_leave(void* data, wl_pointer*, uint32_t, wl_surface* surface) {
    auto* s = static_cast<Seat*>(data);
    if (s->pointer_surface_ == surface) s->pointer_surface_ = nullptr;
}

void Seat::on_motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto* s = static_cast<Seat*>(data);
    s->pointer_x_ = wl_fixed_to_double(x);
    s->pointer_y_ = wl_fixed_to_double(y);
    s->pointer_event(HostEventKind::MouseMove, 0, s->clock_());
}

void Seat::on_button(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t button, uint32_t state) {
    auto* s = static_cast<Seat*>(data);
    uint8_t b = button == BTN_LEFT ? kLeftButton : button == BTN_RIGHT ? kRightButton
              : button == BTN_MIDDLE ? kMiddleButton : 0;
    if (!b) return;  // the old platform had two or three buttons, no more
    bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
    // Only presses change these two, while the ring below takes releases as well. Both are stored
    // before the event goes out, so code run by input finds the new serial.
    if (down) {
        s->press_serial_ = serial;
        s->button_serial_ = serial;
    }
    Millis now = s->clock_();
    s->note_serial(serial, now);
    s->pointer_event(down ? HostEventKind::MouseDown : HostEventKind::MouseUp, b, now);
}

// The keyboard.

void Seat::on_keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    auto* s = static_cast<Seat*>(data);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    // The size may count a closing NUL; strnlen stops there, or at size if there is none.
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(s->xkb_, static_cast<const char*>(text), strnlen(static_cast<const char*>(text), size),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap) return;  // the keymap in force stays
    if (s->state_) xkb_state_unref(s->state_);
    if (s->keymap_) xkb_keymap_unref(s->keymap_);
    s->keymap_ = keymap;
    s->state_ = xkb_state_new(keymap);
    // The repeating key is a keycode of the old keymap and may mean something else in the new one.
    s->stop_repeat();
}

void Seat::on_key_enter(void* data, wl_keyboard*, uint32_t serial, wl_surface* surface, wl_array*) {
    auto* s = static_cast<Seat*>(data);
    s->keyboard_surface_ = surface;
    s->note_serial(serial, s->clock_());
    s->events_.keyboard_entered(surface);
}

void Seat::on_key_leave(void* data, wl_keyboard*, uint32_t, wl_surface* surface) {
    auto* s = static_cast<Seat*>(data);
    // Later releases go elsewhere, so the repeat and the modifier counts end now; otherwise a key
    // let go in another window would seem held here.
    s->stop_repeat();
    for (Modifier& m : s->modifiers_) m = Modifier{m.name, m.vk};
    if (s->keyboard_surface_ == surface) s->keyboard_surface_ = nullptr;
    s->events_.keyboard_left(surface);
}

void Seat::on_key(void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t key, uint32_t state) {
    auto* s = static_cast<Seat*>(data);
    if (!s->state_) return;
    xkb_keycode_t code = key + 8;  // evdev codes are xkb's less 8
    bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    Millis now = s->clock_();
    s->note_serial(serial, now);
    UINT vk = xkb_key_vk(s->state_, code);
    for (Modifier& m : s->modifiers_)
        if (m.vk == vk) m.keys_held = std::max(m.keys_held + (down ? 1 : -1), 0);
    HostEvent ev;
    ev.time = now;
    if (!down) {
        // Comes before the vk test, so that a key reported only as Char stops repeating too.
        // Releasing any other key leaves the repeat running.
        if (code == s->repeat_key_) s->stop_repeat();
        if (!vk) return;
        ev.kind = HostEventKind::KeyUp;
        ev.vk = vk;
        s->events_.input(ev);
        return;
    }
    s->press_serial_ = serial;
    uint32_t ch = xkb_state_key_get_utf32(s->state_, code);
    if (vk) {
        ev.kind = HostEventKind::KeyDown;
        ev.vk = vk;
        ev.ch = ch;
    } else if (ch) {
        ev.kind = HostEventKind::Char;  // a character with no key of the old keyboard
        ev.ch = ch;
    } else {
        return;
    }
    s->events_.input(ev);
    // The latest repeating key takes over, and a reported key that does not repeat ends the
    // repeat. vk and ch are kept as pressed, so later modifier changes do not alter them. With the
    // initial delay of 600, a press at 1000 first repeats at 1600.
    if (s->repeat_rate_ > 0 && xkb_keymap_key_repeats(s->keymap_, code)) {
        s->repeat_key_ = code;
        s->repeat_vk_ = vk;
        s->repeat_ch_ = ch;
        s->repeat_next_ = ev.time + Millis(std::max(s->repeat_delay_, 0));
    } else {
        s->stop_repeat();
    }
}

void Seat::on_modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                        uint32_t group) {
    auto* s = static_cast<Seat*>(data);
    if (!s->state_) return;
    // The state changes only through the compositor's masks; on_key reads it but never updates it.
    // group goes in as the locked layout.
    xkb_state_update_mask(s->state_, depressed, latched, locked, 0, 0, group);
    s->follow_modifiers();
}

// A keyboard sends a modifier's key before the modifiers it sets, so a
// modifier that is in force with none of its keys held came without a key
// (wtype and on-screen keyboards set modifiers so): it is reported as its
// key going down, and up again when it ends.
void Seat::follow_modifiers() {
    for (Modifier& m : modifiers_) {
        // Latched and locked modifiers do not count, only depressed ones. The call gives -1 when
        // the keymap lacks the name, which the comparison turns into off.
        bool on = xkb_state_mod_name_is_active(state_, m.name, XKB_STATE_MODS_DEPRESSED) > 0;
        // With Ctrl on and no key of it held, KeyDown goes out once, and reported remembers that a
        // KeyUp is due when Ctrl ends. With a key held, on_key has already reported it.
        if (on == m.reported || (on && m.keys_held > 0)) continue;
        m.reported = on;
        HostEvent ev;
        ev.kind = on ? HostEventKind::KeyDown : HostEventKind::KeyUp;
        ev.vk = m.vk;
        ev.time = clock_();
        events_.input(ev);
    }
}

void Seat::on_repeat_info(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
    auto* s = static_cast<Seat*>(data);
    s->repeat_rate_ = std::max(rate, 0);
    s->repeat_delay_ = std::max(delay, 0);
    if (s->repeat_rate_ == 0) s->stop_repeat();
}

Millis Seat::next_repeat() const { return repeat_key_ ? repeat_next_ : kWaitForever; }

bool Seat::take_repeat(Millis now, HostEvent& out) {
    if (!repeat_key_ || now < repeat_next_) return false;
    out = HostEvent{};
    out.kind = repeat_vk_ ? HostEventKind::KeyDown : HostEventKind::Char;
    out.vk = repeat_vk_;
    out.ch = repeat_ch_;
    out.time = repeat_next_;
    // The gap is in whole milliseconds: rate 25 gives 40, 30 gives 33, and rates over 1000 are
    // held at 1 so that the time still advances.
    repeat_next_ += Millis(std::max(1000 / std::max(repeat_rate_, 1), 1));
    // A repeat long overdue (the program was busy) does not come as a burst.
    if (repeat_next_ < now) repeat_next_ = now;
    return true;
}

}  // namespace platform
