/*
 * Plays the screen, the user and the window manager for a program under test. The input methods
 * append events to one queue, and wait_event hands them out from the front, turning to on_idle
 * when the queue is empty. The window of a mouse or key event is settled when it is queued, not
 * when it is delivered, so a later activation or grab does not redirect it. Time is clock_ alone,
 * which waiting does not move.
 */
#include "platform/host/headless/headless_host.h"

#include <cctype>

#include "platform/core/charset.h"
#include "platform/display/display.h"
#include "platform/display/png.h"
#include "platform/messages/internal.h"

namespace platform {

HeadlessHost::HeadlessHost(int width, int height) : screen_(0, 0, nullptr, 0) {
    if (width <= 0) width = display().width();
    if (height <= 0) height = display().height();
    // The memory gets its final size before its address goes to the compositor, since another
    // assign could move it. A 1280 x 1024 screen takes 5,242,880 bytes, 5,120 to a row.
    memory_.assign(size_t(width) * size_t(height) * 4, 0);
    screen_.resize(width, height, memory_.data(), size_t(width) * 4);
}

bool HeadlessHost::wait_event(HostEvent& out, Millis timeout) {
    // The timeout counts only as zero or not: a poll with 0 leaves the script alone, and a longer
    // wait does not sleep.
    if (events_.empty() && timeout > 0 && !ended_) {
        Millis before = clock_;
        if (!on_idle || !on_idle()) {
            ended_ = true;
        } else if (events_.empty() && clock_ == before) {
            // The script neither gave input nor moved time: ask again next wait.
            return false;
        }
    }
    if (events_.empty()) {
        // Input still queued goes out before the end is reported. After that each wait on an empty
        // queue gives Ended again, as ended_ is not cleared.
        if (!ended_) return false;
        out = HostEvent{};
        out.kind = HostEventKind::Ended;
        return true;
    }
    out = events_.front();
    events_.pop_front();
    if (out.time == 0) out.time = clock_;
    return true;
}

// Mouse events are resolved to a window as they happen, as a real screen
// would: the grab in force at that moment decides.
void HeadlessHost::mouse_move(int x, int y) { queue(screen_.mouse_event(HostEventKind::MouseMove, x, y, 0)); }
void HeadlessHost::mouse_down(int x, int y, uint8_t button) {
    queue(screen_.mouse_event(HostEventKind::MouseDown, x, y, button));
}
void HeadlessHost::mouse_up(int x, int y, uint8_t button) {
    queue(screen_.mouse_event(HostEventKind::MouseUp, x, y, button));
}
void HeadlessHost::click(int x, int y, uint8_t button) {
    mouse_down(x, y, button);
    mouse_up(x, y, button);
}

void HeadlessHost::key_down(UINT vk, uint32_t ch) {
    HostEvent ev;
    ev.kind = HostEventKind::KeyDown;
    ev.vk = vk;
    // Worked out before shift_ changes, so the press of Shift itself is read with the old state. A
    // ch of 0 is taken as given: the key types nothing.
    ev.ch = ch == 0xFFFFFFFF ? key_char(vk, shift_, false) : ch;
    if (vk == VK_SHIFT) shift_ = true;
    ev.hwnd = screen_.active();
    queue(ev);
}

void HeadlessHost::key_up(UINT vk) {
    HostEvent ev;
    ev.kind = HostEventKind::KeyUp;
    ev.vk = vk;
    if (vk == VK_SHIFT) shift_ = false;
    ev.hwnd = screen_.active();
    queue(ev);
}

void HeadlessHost::press(UINT vk) {
    key_down(vk);
    key_up(vk);
}

void HeadlessHost::press_with_alt(UINT vk) {
    key_down(VK_MENU);
    press(vk);
    key_up(VK_MENU);
}

void HeadlessHost::type(std::string_view text) {
    for (uint32_t c : decode_utf8(text)) {
        if (c < 0x80 && std::isalpha(static_cast<int>(c))) {
            bool upper = std::isupper(static_cast<int>(c));
            UINT vk = static_cast<UINT>(std::toupper(static_cast<int>(c)));
            // "A" queues Shift down, A down, A up, Shift up; "a" queues the same key without the
            // Shift events.
            if (upper) key_down(VK_SHIFT);
            key_down(vk, c);
            key_up(vk);
            if (upper) key_up(VK_SHIFT);
        } else if (c < 0x80 && (std::isdigit(static_cast<int>(c)) || c == ' ')) {
            // Digits and the space have virtual keys equal to their ASCII codes, so c serves as
            // the key.
            press(c);
        } else {
            HostEvent ev;
            ev.kind = HostEventKind::Char;
            ev.ch = c;
            queue(ev);
        }
    }
}

void HeadlessHost::close(HWND hwnd) { queue(window_event(HostEventKind::Close, hwnd)); }
void HeadlessHost::resize(HWND hwnd, int width, int height) { queue(resized_event(hwnd, width, height)); }
void HeadlessHost::move(HWND hwnd, int x, int y) { queue(moved_event(hwnd, x, y)); }
void HeadlessHost::minimize(HWND hwnd) { queue(window_event(HostEventKind::Minimized, hwnd)); }
void HeadlessHost::restore(HWND hwnd) { queue(window_event(HostEventKind::Restored, hwnd)); }
void HeadlessHost::destroy_from_outside(HWND hwnd) { queue(window_event(HostEventKind::Destroyed, hwnd)); }
void HeadlessHost::take_focus_away() { queue(window_event(HostEventKind::FocusLost, screen_.active())); }

void HeadlessHost::end_input() { ended_ = true; }

bool HeadlessHost::screenshot(const std::string& path) const {
    std::vector<uint8_t> rgb = screen_rgb();
    return write_png_rgb(path, width(), height(), rgb.data());
}

}  // namespace platform
