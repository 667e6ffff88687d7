// The whole program on a desktop host, for comparing the hosts: the program
// starts on the host that the environment chooses (VORN_HOST), as it would
// for a user, and once its window has first been painted it is sent Start
// for the default view at the highest limit, again and again. The time is
// taken from the Start command reaching the window procedure to its return,
// when the last row has been stored and shown through the host; the best of
// the renders is printed in seconds, and the program is ended by Exit.
//
//   bench_hosts RENDERS
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/host/start.h"
#include "platform/messages/internal.h"
#include "platform/win.h"
#include "resources/menu.h"
#include "resources/resource.h"
#include "window/vorn.h"
#include "window/wndstate.h"

namespace {

typedef std::chrono::steady_clock Clock;

int g_wanted = 3, g_renders = 0;
bool g_started = false;
double g_best = 1e30;
Clock::time_point g_t0;

HWND Main() { return FindWindow("VornProg", nullptr); }

void Observe(HWND hwnd, UINT msg, WPARAM wParam, LPARAM, bool after)
{
    if (hwnd != Main())
        return;
    if (msg == WM_PAINT && after && !g_started) {
        g_started = true;
        ResetView();
        iMaxDel = 65535;
        PostMessage(hwnd, WM_COMMAND, IDM_START, 0);
        return;
    }
    if (msg != WM_COMMAND || wParam != IDM_START)
        return;
    if (!after) {
        g_t0 = Clock::now();
        return;
    }
    double t = std::chrono::duration<double>(Clock::now() - g_t0).count();
    g_best = t < g_best ? t : g_best;
    PostMessage(hwnd, WM_COMMAND, ++g_renders < g_wanted ? IDM_START : IDM_EXIT, 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        g_wanted = std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 1;
    AddMenuResources();
    platform::message_observer() = Observe;
    int code = platform::start_program(WINMAIN);
    platform::message_observer() = nullptr;
    if (code != 0 || g_renders < g_wanted) {
        std::fprintf(stderr, "bench_hosts: the program ended after %d of %d renders (exit code %d)\n", g_renders,
                     g_wanted, code);
        return 1;
    }
    std::printf("%.6f\n", g_best);
    return 0;
}
