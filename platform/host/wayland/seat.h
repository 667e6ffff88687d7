// The seat of the Wayland host: the mouse (wl_pointer) and the keyboard
// (wl_keyboard) as host events.
//
// On entering a window the pointer shows the cursor theme's arrow at the
// window's scale: on Wayland nothing else shows a cursor. Pointer positions
// become program pixels relative to the platform's frame of the window
// under the pointer; while a button is held the compositor keeps sending
// them to the window it was pressed in, and the platform's capture decides
// the rest. Keys go through the compositor's keymap with xkbcommon, so
// every layout works; a held key repeats at the rate the compositor gives,
// timed by the host. The serial of every press is kept, for what the
// compositor grants only in answer to one (a pop-up's grab, the clipboard,
// an interactive move).
#pragma once

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/host/host.h"
#include "platform/host/wayland/connection.h"
#include "platform/messages/messages.h"

struct wl_cursor_theme;

namespace platform {

class SeatEvents {
public:
    virtual ~SeatEvents() = default;
    // The window of a surface, and a point of the surface (logical pixels)
    // relative to the window's platform frame, in program pixels. Null for
    // a surface that is no window's.
    virtual HWND window_of(wl_surface* surface, double x, double y, int& frame_x, int& frame_y) = 0;
    virtual void input(const HostEvent& ev) = 0;
    virtual void keyboard_entered(wl_surface* surface) = 0;
    virtual void keyboard_left(wl_surface* surface) = 0;
    // The integer scale a cursor over this surface is drawn at.
    virtual int cursor_scale(wl_surface* surface) = 0;
};

class Seat {
public:
    // Listens to the seat at once; the shm and the compositor of the
    // connection, for the cursor, are looked for when the pointer enters a
    // window.
    Seat(wl_seat* seat, const WaylandConnection& c, SeatEvents& events, std::function<Millis()> clock);
    ~Seat();
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;

    wl_seat* seat() const { return seat_; }
    // The serial of the last press (a button or a key), for a grab.
    uint32_t last_press_serial() const { return press_serial_; }
    // The serial of the last button press, for an interactive move.
    uint32_t last_button_serial() const { return button_serial_; }
    // The serial of the input event reported at `time` (the last of them),
    // else of the last before it, else of the last one of all; 0 for none.
    uint32_t serial_at(Millis time) const;

    // When the held key repeats next (kWaitForever: no key repeats), and
    // its repeats due by `now`, one at a time.
    Millis next_repeat() const;
    bool take_repeat(Millis now, HostEvent& out);

private:
    static void on_capabilities(void* data, wl_seat*, uint32_t caps);
    static void on_name(void*, wl_seat*, const char*) {}
    static const wl_seat_listener kSeatListener;

    static void on_enter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    static void on_leave(void* data, wl_pointer*, uint32_t serial, wl_surface* surface);
    static void on_motion(void* data, wl_pointer*, uint32_t time, wl_fixed_t x, wl_fixed_t y);
    static void on_button(void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t button, uint32_t state);
    static void on_axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
    static void on_frame(void*, wl_pointer*) {}
    static void on_axis_source(void*, wl_pointer*, uint32_t) {}
    static void on_axis_stop(void*, wl_pointer*, uint32_t, uint32_t) {}
    static void on_axis_discrete(void*, wl_pointer*, uint32_t, int32_t) {}
    static void on_axis_value120(void*, wl_pointer*, uint32_t, int32_t) {}
    static const wl_pointer_listener kPointerListener;

    static void on_keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size);
    static void on_key_enter(void* data, wl_keyboard*, uint32_t serial, wl_surface* surface, wl_array* keys);
    static void on_key_leave(void* data, wl_keyboard*, uint32_t serial, wl_surface* surface);
    static void on_key(void* data, wl_keyboard*, uint32_t serial, uint32_t time, uint32_t key, uint32_t state);
    static void on_modifiers(void* data, wl_keyboard*, uint32_t serial, uint32_t depressed, uint32_t latched,
                             uint32_t locked, uint32_t group);
    static void on_repeat_info(void* data, wl_keyboard*, int32_t rate, int32_t delay);
    static const wl_keyboard_listener kKeyboardListener;

    void pointer_event(HostEventKind kind, uint8_t button, Millis time);
    void show_cursor(uint32_t serial);
    // Keeps an input event's serial with the time the event is given, the
    // one time read for both, so that serial_at finds it by that time.
    void note_serial(uint32_t serial, Millis time);
    void stop_repeat() { repeat_key_ = 0; }
    void follow_modifiers();

    wl_seat* seat_;
    const WaylandConnection& c_;
    SeatEvents& events_;
    std::function<Millis()> clock_;

    wl_pointer* pointer_ = nullptr;
    wl_surface* pointer_surface_ = nullptr;  // the surface under the pointer
    double pointer_x_ = 0, pointer_y_ = 0;
    wl_cursor_theme* cursor_theme_ = nullptr;
    int cursor_theme_scale_ = 0;
    wl_surface* cursor_surface_ = nullptr;

    wl_keyboard* keyboard_ = nullptr;
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    wl_surface* keyboard_surface_ = nullptr;
    int repeat_rate_ = 25, repeat_delay_ = 600;  // keys a second (0: no repeat), and ms before the first
    uint32_t repeat_key_ = 0;                    // the xkb keycode that repeats; 0 for none
    UINT repeat_vk_ = 0;
    uint32_t repeat_ch_ = 0;
    Millis repeat_next_ = 0;

    // Shift, Ctrl and Alt: how many keys of each are held, and whether the
    // host reported one down for a modifier that came without a key (a
    // virtual keyboard's).
    struct Modifier {
        const char* name;
        UINT vk;
        int keys_held = 0;
        bool reported = false;
    };
    std::array<Modifier, 3> modifiers_{{{XKB_MOD_NAME_SHIFT, VK_SHIFT}, {XKB_MOD_NAME_CTRL, VK_CONTROL}, {XKB_MOD_NAME_ALT, VK_MENU}}};

    uint32_t press_serial_ = 0, button_serial_ = 0;
    struct Stamp {
        Millis time;
        uint32_t serial;
    };
    std::array<Stamp, 32> stamps_{};  // the serials of the latest input events, a ring
    size_t stamp_count_ = 0;
};

}  // namespace platform
