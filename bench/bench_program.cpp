// The whole program on the headless host, for the benchmark: the program
// starts as it would for a user, its window is sized so that the picture
// area is the view's size, the view and the limit are set, and Start is
// chosen from the menu by keyboard. The time is taken from the Start
// command reaching the window procedure to its return, when the last row
// has been stored and shown. The render is repeated and the best time
// kept; the picture must equal the engine's rows bit for bit.
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/escape.h"
#include "engine/fast.h"
#include "image/dib.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/run.h"
#include "platform/messages/internal.h"
#include "resources/menu.h"
#include "window/vorn.h"
#include "window/wndstate.h"

namespace {

typedef std::chrono::steady_clock Clock;

/* The main window's frame around its client area, and the status bar
 * below the picture. */
const int kFrameWidth = 8, kFrameHeight = 54;

struct Run {
    const MANDELVIEW* view;
    int xMax, yMax;
    uint16_t limit;
    platform::HeadlessHost* host;
    int step = 0;
    int renders = 0, wanted = 0;
    bool exact = true;
    double best = 1e30;
    Clock::time_point started;
};

HWND Main() { return FindWindow("VornProg", nullptr); }

void Start(platform::HeadlessHost* host)
{
    host->press_with_alt('M');
    host->press('S');
}

bool PictureIsTheEngines(const Run& r)
{
    if (!hMandelbrotDIB || xWinSize != r.xMax || yWinSize != r.yMax)
        return false;
    std::vector<uint8_t> want((size_t)r.xMax * r.yMax);
    MandelRowsFast(r.view, (int16_t)r.xMax, (int16_t)r.yMax, r.limit, 0, (int16_t)r.yMax, want.data(), r.xMax);
    const BYTE* p = (const BYTE*)GlobalLock(hMandelbrotDIB);
    bool same = p != nullptr;
    for (int y = 0; same && y < r.yMax; y++)
        same = !std::memcmp(p + DIB_BITS_OFFSET + (size_t)y * BytesPerLine, &want[(size_t)y * r.xMax], r.xMax);
    GlobalUnlock(hMandelbrotDIB);
    return same;
}

/* What the user does whenever the program waits for input. */
bool Idle(Run& r)
{
    switch (r.step++) {
    case 0:
        r.host->resize(Main(), r.xMax + kFrameWidth, r.yMax + STATUS_HEIGHT + kFrameHeight);
        return true;
    case 1:
        leftVorn = r.view->left;
        rightVorn = r.view->right;
        topVorn = r.view->top;
        botVorn = r.view->bottom;
        iMaxDel = r.limit;
        Start(r.host);
        return true;
    default:
        if (r.renders < r.wanted) {
            Start(r.host);
            return true;
        }
        if (r.step < 100 && IsWindow(Main())) {
            r.step = 100;
            r.exact = PictureIsTheEngines(r);
            r.host->press_with_alt('F');
            r.host->press('X');
            return true;
        }
        return false;
    }
}

} // namespace

extern "C" double BenchWholeProgramSeconds(const MANDELVIEW* view, int xMax, int yMax, uint16_t limit, int renders)
{
    Run r;
    r.wanted = renders;
    r.view = view;
    r.xMax = xMax;
    r.yMax = yMax;
    r.limit = limit;

    int screenW = xMax + kFrameWidth + 64, screenH = yMax + STATUS_HEIGHT + kFrameHeight + 64;
    screenW = screenW < 1280 ? 1280 : screenW;
    screenH = screenH < 1024 ? 1024 : screenH;
    AddMenuResources();
    platform::HeadlessHost screen(screenW, screenH);
    r.host = &screen;
    r.host->on_idle = [&r] { return Idle(r); };
    platform::message_observer() = [&r](HWND, UINT msg, WPARAM wParam, LPARAM, bool after) {
        if (msg != WM_COMMAND || wParam != IDM_START)
            return;
        if (!after) {
            r.started = Clock::now();
            return;
        }
        double t = std::chrono::duration<double>(Clock::now() - r.started).count();
        r.best = t < r.best ? t : r.best;
        r.renders++;
    };

    int code = platform::run_program(WINMAIN, screen);

    platform::message_observer() = nullptr;
    r.host->on_idle = nullptr;
    if (code != 0 || r.renders < r.wanted)
        return -1.0;
    if (!r.exact)
        return -2.0;
    return r.best;
}
