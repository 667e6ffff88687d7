// Timers. A timer that falls due makes one WM_TIMER when nothing else waits;
// the next one falls due a whole period after that message was taken, so
// timer messages never pile up however long the program was busy.
#include <vector>

#include "platform/messages/internal.h"
#include "platform/windows/internal.h"

namespace platform {

namespace {

struct Timer {
    HWND hwnd;
    UINT id;
    UINT period;
    TIMERPROC proc;
    Millis due;
};

std::vector<Timer>& timers() {
    static std::vector<Timer> t;
    return t;
}

// Window-less timers get ids of their own, from here up.
UINT g_next_free_id = 0x7F00;

}  // namespace

Millis next_timer_due() {
    Millis due = kWaitForever;
    for (const Timer& t : timers()) due = std::min(due, t.due);
    return due;
}

bool take_timer(HWND filter, MSG& out, bool remove) {
    // The program looks for messages between every two rows of a render,
    // and most often no timer is set: then the clock is not read.
    if (timers().empty()) return false;
    Millis now = now_ms();
    Timer* pick = nullptr;
    for (Timer& t : timers()) {
        if (t.due > now) continue;
        if (filter && t.hwnd != filter && !IsChild(filter, t.hwnd)) continue;
        if (!pick || t.due < pick->due) pick = &t;
    }
    if (!pick) return false;
    out = MSG{};
    out.hwnd = pick->hwnd;
    out.message = WM_TIMER;
    out.wParam = pick->id;
    out.lParam = reinterpret_cast<LPARAM>(pick->proc);
    if (remove) pick->due = now + pick->period;
    return true;
}

void kill_timers_of(HWND hwnd) {
    std::erase_if(timers(), [&](const Timer& t) { return t.hwnd == hwnd; });
}

size_t live_timers() { return timers().size(); }

void reset_timers() { timers().clear(); }

}  // namespace platform

using namespace platform;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !IsWindow(hwnd)) return 0;
    if (!hwnd) id = g_next_free_id++;
    UINT period = std::max<UINT>(elapse, 1);
    for (Timer& t : timers()) {
        if (t.hwnd == hwnd && t.id == id) {
            // Setting a timer again starts its period afresh.
            t.period = period;
            t.proc = proc;
            t.due = now_ms() + period;
            return hwnd ? 1 : id;
        }
    }
    timers().push_back(Timer{hwnd, id, period, proc, now_ms() + period});
    return hwnd ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto& all = timers();
    auto n = std::erase_if(all, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return n ? TRUE : FALSE;
}
