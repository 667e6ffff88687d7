// A monkey on the headless host: a seeded run of random user actions
// against the whole program. The seed is printed so that a failure can be
// replayed with VORN_SOAK_SEED; VORN_SOAK_ACTIONS sets the length.
//
// Whenever the program is idle again (no render, drag, dialog or cycling),
// every kind of object is back at its count from before, but for the
// picture itself and what the clipboard holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/host/run.h"
#include "platform/messages/internal.h"
#include "platform/testing.h"
#include "resources/menu.h"
#include "window/vorn.h"
#include "window/wndstate.h"

namespace {

unsigned long EnvNumber(const char* name, unsigned long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoul(v, nullptr, 10) : fallback;
}

struct Figures {
    unsigned long actions = 0, runs = 0, renders_started = 0, renders_stopped = 0, renders_finished = 0,
                  dialogs = 0, message_boxes = 0, checks = 0;
    platform::LiveObjects peak{};
};

void TakePeak(platform::LiveObjects& peak, const platform::LiveObjects& now) {
    peak.dcs = std::max(peak.dcs, now.dcs);
    peak.pens = std::max(peak.pens, now.pens);
    peak.brushes = std::max(peak.brushes, now.brushes);
    peak.fonts = std::max(peak.fonts, now.fonts);
    peak.palettes = std::max(peak.palettes, now.palettes);
    peak.bitmaps = std::max(peak.bitmaps, now.bitmaps);
    peak.memory_blocks = std::max(peak.memory_blocks, now.memory_blocks);
}

class Monkey {
public:
    Monkey(unsigned long seed, unsigned long actions) : rng_(seed), budget_(actions) {}

    Figures Run() {
        AddMenuResources();
        platform::HeadlessHost screen(1280, 1024);
        host_ = &screen;
        host_->on_idle = [this] { return Idle(); };
        platform::message_observer() = [this](HWND h, UINT m, WPARAM w, LPARAM, bool after) {
            Observe(h, m, w, after);
        };
        baseline_ = platform::live_objects();
        while (figures_.actions < budget_) {
            ++figures_.runs;
            int code = platform::run_program(WINMAIN, screen);
            EXPECT_EQ(code, 0);
            EXPECT_EQ(hMandelbrotDIB, nullptr) << "the picture is freed at exit";
            EXPECT_TRUE(starts_.empty()) << "every Start command returned";
            EmptyTheClipboard();
            EXPECT_EQ(platform::live_objects(), baseline_) << "after run " << figures_.runs;
            starts_.clear();
            rendering_ = false;
            if (::testing::Test::HasFailure()) break;
            platform::reset_queue();
        }
        platform::message_observer() = nullptr;
        host_->on_idle = nullptr;
        host_ = nullptr;
        EmptyTheClipboard();
        EXPECT_EQ(platform::live_objects(), baseline_);
        return figures_;
    }

private:
    HWND Main() const { return FindWindow("VornProg", nullptr); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    int Range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    void EmptyTheClipboard() {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }

    void Observe(HWND h, UINT m, WPARAM w, bool after) {
        if (h != main_ || !main_) return;
        // Every Start command is stacked, rendering or not: a Start handed
        // on from inside a render (once it has been stopped) renders nothing.
        if (m == WM_COMMAND && w == IDM_START) {
            if (!after) {
                bool renders = Do == 0 && !rendering_ && xWinSize > 0 && yWinSize > 0;
                starts_.push_back(renders);
                if (renders) {
                    rendering_ = true;
                    stopped_ = false;
                    ++figures_.renders_started;
                }
            } else if (!starts_.empty()) {
                if (starts_.back()) {
                    rendering_ = false;
                    ++(stopped_ ? figures_.renders_stopped : figures_.renders_finished);
                }
                starts_.pop_back();
            }
        }
        if (!after && rendering_ && ((m == WM_COMMAND && w == IDM_STOP) || m == WM_DESTROY)) stopped_ = true;
        if (!after && m == WM_COMMAND && (w == IDM_OPTIONS || w == IDM_ABOUT)) ++figures_.dialogs;
    }

    // The program is idle and at rest: nothing may be left over.
    void CheckAtRest() {
        EmptyTheClipboard();
        platform::LiveObjects want = baseline_;
        want.memory_blocks += hMandelbrotDIB ? 1 : 0;
        EXPECT_EQ(platform::live_objects(), want) << "after " << figures_.actions << " actions";
        ++figures_.checks;
    }

    bool Idle() {
        if (::testing::Test::HasFailure()) return false;
        TakePeak(figures_.peak, platform::live_objects());
        main_ = Main();
        if (!main_) return false;
        HWND active = GetActiveWindow();
        if (active && active != main_) {
            InDialog(active);
            return true;
        }
        // A stopped render is still finishing its row, and holds its DC and
        // palette, until its Start command returns.
        if (Do == 0 && !rendering_ && MouseDown == 0 && TimerOn == 0) CheckAtRest();
        if (figures_.actions >= budget_) {
            Menu('F', 'X');
            return true;
        }
        ++figures_.actions;
        Act();
        return true;
    }

    void Menu(char popup, char item) {
        host_->press_with_alt(UINT(popup));
        host_->press(UINT(item));
    }

    // A dialog or message box is in front: type into it or close it.
    void InDialog(HWND dialog) {
        char title[64] = "";
        GetWindowText(dialog, title, sizeof title);
        std::string t = title;
        if (t == "Error" || t == "DEBUG") {
            ++figures_.message_boxes;
            host_->press(Pick(2) ? VK_RETURN : VK_ESCAPE);
            return;
        }
        ++figures_.actions;
        switch (Pick(6)) {
        case 0: host_->press(VK_TAB); break;
        case 1: {
            static const char* texts[] = {"256", "1000", "-1", "abc", "1e400", "0.25", "65535", " 12x", "", "-0.75"};
            host_->type(texts[Pick(10)]);
            break;
        }
        case 2: host_->press(VK_BACK); break;
        case 3: host_->press(VK_RETURN); break;
        case 4: host_->press(VK_ESCAPE); break;
        case 5: {
            RECT r;
            GetWindowRect(dialog, &r);
            host_->click(Range(r.left, r.right), Range(r.top, r.bottom));
            break;
        }
        }
    }

    void Act() {
        static const char* commands[] = {"MS", "MS", "MS", "MP", "MR", "EC", "EO", "FA", "PD", "PP",
                                         "PR", "PG", "PZ", "PM", "PA", "PA"};
        RECT frame;
        GetWindowRect(main_, &frame);
        POINT o = {0, 0};
        ClientToScreen(main_, &o);
        switch (Pick(9)) {
        case 0:
        case 1: {
            const char* c = commands[Pick(int(sizeof commands / sizeof *commands))];
            Menu(c[0], c[1]);
            break;
        }
        case 2:  // the menu by mouse: a title of the bar, then anywhere
            host_->click(Range(frame.left + 4, frame.left + 200), o.y - 10);
            host_->click(Range(frame.left, frame.left + 300), Range(o.y, o.y + 150));
            break;
        case 3: {  // a drag, inside the picture or out of the window
            int x1 = Range(-20, xWinSize + 20), y1 = Range(-20, yWinSize + 40);
            int x2 = Range(-200, xWinSize + 200), y2 = Range(-200, yWinSize + 200);
            host_->mouse_move(o.x + x1, o.y + y1);
            host_->mouse_down(o.x + x1, o.y + y1);
            for (int i = Pick(4); i > 0; --i) host_->mouse_move(o.x + Range(-300, 700), o.y + Range(-300, 700));
            host_->mouse_move(o.x + x2, o.y + y2);
            host_->mouse_up(o.x + x2, o.y + y2);
            break;
        }
        case 4: {  // a resize: down to no client area at all, up to the screen
            static const int heights[] = {54, 84, 85, 120, 400, 700, 1024};
            host_->resize(main_, Range(120, 1280), Pick(2) ? heights[Pick(7)] : Range(54, 1024));
            break;
        }
        case 5: host_->advance(Range(0, 450)); break;
        case 6:  // Start, then Stop or Copy a little later in the render
            Menu('M', 'S');
            if (Pick(2)) Menu(Pick(2) ? 'M' : 'E', Pick(2) ? 'P' : 'C');
            break;
        case 7:
            if (Pick(3) == 0) {  // the window closed in the middle of a render
                Menu('M', 'S');
                host_->close(main_);
            } else {
                host_->press(VK_ESCAPE);
            }
            break;
        case 8:
            if (Pick(4) == 0) {
                host_->minimize(main_);
                host_->restore(main_);
            }
            break;
        }
    }

    std::mt19937 rng_;
    unsigned long budget_;
    platform::HeadlessHost* host_ = nullptr;
    HWND main_ = nullptr;
    platform::LiveObjects baseline_{};
    Figures figures_;
    std::vector<bool> starts_;  // the Start commands in progress, and whether each renders
    bool rendering_ = false;
    bool stopped_ = false;
};

TEST(Soak, RandomUserActions) {
    unsigned long seed = EnvNumber("VORN_SOAK_SEED", static_cast<unsigned long>(std::time(nullptr)));
    unsigned long actions = EnvNumber("VORN_SOAK_ACTIONS", 3000);
    std::printf("soak: seed %lu, %lu actions (replay with VORN_SOAK_SEED=%lu)\n", seed, actions, seed);
    iMaxDel = 64;  // keeps renders short; the Options dialog changes it as it goes
    Figures f = Monkey(seed, actions).Run();
    std::printf(
        "soak: seed %lu: %lu actions, %lu program runs, renders %lu started, %lu stopped, %lu finished, "
        "%lu dialogs, %lu message boxes, %lu checks at rest\n",
        seed, f.actions, f.runs, f.renders_started, f.renders_stopped, f.renders_finished, f.dialogs, f.message_boxes,
        f.checks);
    std::printf("soak: peak live objects: %zu DCs, %zu pens, %zu brushes, %zu fonts, %zu palettes, %zu bitmaps, "
                "%zu memory blocks\n",
                f.peak.dcs, f.peak.pens, f.peak.brushes, f.peak.fonts, f.peak.palettes, f.peak.bitmaps,
                f.peak.memory_blocks);
}

}  // namespace
