// The program's one message queue.
//
// Messages come out in this order: posted messages first, then the quit
// request, then input in arrival order, then WM_PAINT for a window with a
// non-empty update area, and last WM_TIMER for a timer that has fallen due.
// Input stays as host events until it is retrieved, so that capture and
// focus changes made by the handler of one input message already steer the
// next. The quit request is sticky: once posted, every later retrieval
// finds it again, so a loop nested inside another (the renderer's per-row
// pump, a modal dialog) cannot swallow it before the main loop sees it.
#include <deque>

#include "platform/clipboard/host.h"
#include "platform/core/charset.h"
#include "platform/messages/internal.h"
#include "platform/windows/internal.h"

namespace platform {

namespace {

struct Queue {
    std::deque<MSG> posted;
    std::deque<HostEvent> input;
    bool quit = false;
    int quit_code = 0;
    bool ended = false;
    DWORD last_time = 0;
    // The character that the key message retrieved last types, in the
    // program's set; 0 for none.
    MSG last_key{};
    uint32_t last_key_char = 0;
};

Queue& queue() {
    static Queue q;
    return q;
}

bool in_filter(const MSG& m, HWND hwnd, UINT first, UINT last) {
    if (hwnd && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd)) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

void stamp(MSG& m) {
    m.time = static_cast<DWORD>(now_ms());
    POINT pt{};
    GetCursorPos(&pt);
    m.pt = pt;
}

// Moves whatever the host has ready into the input stream, without waiting.
void drain_host() {
    Queue& q = queue();
    if (q.ended) return;
    HostEvent ev;
    while (host().wait_event(ev, 0)) {
        if (ev.kind == HostEventKind::Ended) {
            q.ended = true;
            q.quit = true;
            return;
        }
        note_arrived_input(ev);
        // Consecutive moves of the mouse with nothing in between become one.
        if (ev.kind == HostEventKind::MouseMove && !q.input.empty() &&
            q.input.back().kind == HostEventKind::MouseMove && q.input.back().hwnd == ev.hwnd) {
            q.input.back() = ev;
            continue;
        }
        q.input.push_back(ev);
    }
}

bool take_posted(MSG& out, HWND hwnd, UINT first, UINT last, bool remove) {
    Queue& q = queue();
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!in_filter(*it, hwnd, first, last)) continue;
        out = *it;
        if (remove) q.posted.erase(it);
        return true;
    }
    return false;
}

// Input for the caller, in order. The window manager's events on the way
// are handled here; `handled` says whether there were any.
bool take_input(MSG& out, HWND hwnd, UINT first, UINT last, bool remove, bool& handled) {
    Queue& q = queue();
    while (!q.input.empty()) {
        HostEvent ev = q.input.front();
        if (is_window_manager_event(ev)) {
            // Taken off first: its handlers may well look at the queue.
            q.input.pop_front();
            handle_window_manager_event(ev);
            handled = true;
            continue;
        }
        MSG m{};
        if (!convert_input(ev, m)) {
            q.input.pop_front();
            drop_input(ev);
            continue;
        }
        if (!in_filter(m, hwnd, first, last)) return false;
        m.time = static_cast<DWORD>(ev.time ? ev.time : now_ms());
        out = m;
        if (remove) {
            q.input.pop_front();
            note_retrieved_input(m, ev.ch);
            // What this input leads to (a copy to the clipboard) is stamped
            // with the time the host gave the event.
            set_current_event_time(static_cast<uint32_t>(ev.time));
            if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
                q.last_key = m;
                q.last_key_char = char_of_unicode(ev.ch);
            }
        }
        return true;
    }
    return false;
}

// One pass over every source; false when nothing is there.
bool retrieve(MSG& out, HWND hwnd, UINT first, UINT last, bool remove) {
    Queue& q = queue();
    drain_host();
    present_windows(false);
    for (;;) {
        if (take_posted(out, hwnd, first, last, remove)) return true;
        if (q.quit) {
            out = MSG{};
            out.message = WM_QUIT;
            out.wParam = static_cast<WPARAM>(q.quit_code);
            stamp(out);
            return true;
        }
        bool handled = false;
        if (take_input(out, hwnd, first, last, remove, handled)) return true;
        // What the window manager's events led to may have posted a message
        // or the quit request, which this pass must not leave waiting.
        if (!handled) break;
    }
    HWND paint = nullptr;
    if ((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last)) {
        if (find_window_to_paint(hwnd, paint)) {
            out = MSG{};
            out.hwnd = paint;
            out.message = WM_PAINT;
            stamp(out);
            return true;
        }
    }
    if ((first == 0 && last == 0) || (WM_TIMER >= first && WM_TIMER <= last)) {
        if (take_timer(hwnd, out, remove)) {
            stamp(out);
            return true;
        }
    }
    return false;
}

// Blocks until the host has an event or the next timer falls due.
void wait_for_more() {
    Queue& q = queue();
    present_windows(true);
    if (q.ended) return;
    Millis due = next_timer_due();
    Millis now = now_ms();
    Millis timeout = due == kWaitForever ? kWaitForever : (due > now ? due - now : 0);
    HostEvent ev;
    if (!host().wait_event(ev, timeout)) return;
    if (ev.kind == HostEventKind::Ended) {
        q.ended = true;
        q.quit = true;
        return;
    }
    note_arrived_input(ev);
    q.input.push_back(ev);
}

}  // namespace

Millis now_ms() { return host().now(); }
bool host_ended() { return queue().ended; }

void post_front(const MSG& msg) { queue().posted.push_front(msg); }

void forget_window_messages(HWND hwnd) {
    auto& posted = queue().posted;
    std::erase_if(posted, [&](const MSG& m) { return m.hwnd == hwnd; });
}

void reset_queue() {
    queue() = Queue{};
    reset_input();
    reset_timers();
}

bool translate_key(const MSG* msg) {
    Queue& q = queue();
    bool sys = msg->message == WM_SYSKEYDOWN;
    uint32_t ch = 0;
    if (msg->hwnd == q.last_key.hwnd && msg->message == q.last_key.message && msg->wParam == q.last_key.wParam &&
        msg->lParam == q.last_key.lParam && msg->time == q.last_key.time)
        ch = q.last_key_char;
    else
        ch = key_char(static_cast<UINT>(msg->wParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
    if (ch == 0 || ch > 0xFF) return false;
    MSG c = *msg;
    c.message = sys ? WM_SYSCHAR : WM_CHAR;
    c.wParam = ch;
    post_front(c);
    return true;
}

MessageObserver& message_observer() {
    static MessageObserver observer;
    return observer;
}

}  // namespace platform

using namespace platform;

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
    MSG m{};
    while (!retrieve(m, hwnd, first, last, true)) wait_for_more();
    queue().last_time = m.time;
    if (msg) *msg = m;
    return m.message != WM_QUIT;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    MSG m{};
    if (!retrieve(m, hwnd, first, last, (remove & PM_REMOVE) != 0)) return FALSE;
    if (remove & PM_REMOVE) queue().last_time = m.time;
    if (msg) *msg = m;
    return TRUE;
}

BOOL WaitMessage(void) {
    MSG m{};
    while (!retrieve(m, nullptr, 0, 0, false)) wait_for_more();
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    return translate_key(msg);
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !IsWindow(hwnd)) return FALSE;
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    stamp(m);
    queue().posted.push_back(m);
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find_window(hwnd);
    if (!w || !w->proc) return 0;
    MessageObserver& observer = message_observer();
    if (!observer) return w->proc(hwnd, message, wParam, lParam);
    observer(hwnd, message, wParam, lParam, false);
    LRESULT result = w->proc(hwnd, message, wParam, lParam);
    observer(hwnd, message, wParam, lParam, true);
    return result;
}

LRESULT CallWindowProc(WINDOWPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

void PostQuitMessage(int exit_code) {
    Queue& q = queue();
    if (q.quit) return;  // the first request's code stands
    q.quit = true;
    q.quit_code = exit_code;
}

DWORD GetMessageTime(void) { return queue().last_time; }
DWORD GetTickCount(void) { return static_cast<DWORD>(now_ms()); }
