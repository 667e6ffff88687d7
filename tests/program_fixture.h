// Runs the whole program on the headless host, driven by real input.
//
// A test queues input and lists steps; whenever the program waits for input
// and nothing is queued, the next step runs (it may check state, queue more
// input or move the virtual clock). When the steps are done the test closes
// the main window, so every run ends through the program's own exit path.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "colour/rand.h"
#include "resources/menu.h"
#include "engine/escape.h"
#include "image/dib.h"
#include "platform/clipboard/host.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/run.h"
#include "platform/messages/internal.h"
#include "platform/testing.h"
#include "platform/windows/chrome.h"
#include "platform/windows/internal.h"
#include "platform/windows/menu.h"
#include "platform/windows/nonclient.h"
#include "window/vorn.h"
#include "window/wndstate.h"

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddMenuResources();
        platform::reset_queue();
        platform::reset_clipboard();
        platform::ClearFaults();
        platform::shown_messages().clear();
        screen_ = std::make_unique<platform::HeadlessHost>(1280, 1024);
        host_ = screen_.get();
        host_->on_idle = [this] { return Idle(); };
        iMaxDel = 256;
        baseline_ = platform::live_objects();
    }

    void TearDown() override {
        platform::ClearFaults();
        host_->on_idle = nullptr;
        EXPECT_EQ(hMandelbrotDIB, nullptr) << "the picture is freed at exit";
        platform::reset_clipboard();  // what the clipboard was given is its own
        EXPECT_EQ(platform::live_objects(), baseline_) << "the program gave back all it took";
    }

    // Adds a step that runs when the program next waits for input.
    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }

    // Runs the program until it ends; returns its exit code.
    int Run() {
        exit_code_ = platform::run_program(WINMAIN, *host_, bits_per_pixel_);
        EXPECT_EQ(next_, steps_.size()) << "every step ran";
        return exit_code_;
    }

    // The main window, once it exists.
    HWND Main() const { return FindWindow("VornProg", nullptr); }

    // Menu commands by keyboard: Alt+mnemonic of the pop-up, then the item's.
    void Menu(char popup, char item) {
        host_->press_with_alt(UINT(popup));
        host_->press(UINT(item));
    }
    void Start() { Menu('M', 'S'); }
    void Stop() { Menu('M', 'P'); }

    // A menu command by mouse: a click on a title of the menu bar, then on
    // a row of its pop-up (in pop-ups without separators), which opens
    // just below the title. The main window takes the clicks even while a
    // message box without an owner is in front.
    void ClickMenu(int title, int row) {
        platform::Rect item = platform::menu_bar_item_on_screen(*platform::find_window(Main()),
                                                                *platform::find_menu(GetMenu(Main())), title);
        host_->click(item.left + 5, item.top + 5);
        host_->click(item.left + 20, item.bottom + 2 + row * platform::chrome::kMenuItemHeight + 5);
    }

    // A click on a button of a dialog or message box, which must not lie
    // under another window.
    void ClickButton(HWND dialog, int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(dialog, id), &r);
        int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        ASSERT_EQ(host_->window_at(x, y), dialog);
        host_->click(x, y);
    }

    // The client area's top-left corner on the screen.
    POINT ClientOrigin() const {
        POINT pt = {0, 0};
        ClientToScreen(Main(), &pt);
        return pt;
    }

    // The colour-table entry of a picture pixel and the pixel itself.
    BYTE PixelAt(int x, int y) const {
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(hMandelbrotDIB));
        BYTE v = p[DIB_BITS_OFFSET + y * BytesPerLine + x];
        GlobalUnlock(hMandelbrotDIB);
        return v;
    }
    RGBQUAD TableEntry(int i) const {
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(hMandelbrotDIB));
        RGBQUAD q = reinterpret_cast<const RGBQUAD*>(p + DIB_HEADER_SIZE)[i];
        GlobalUnlock(hMandelbrotDIB);
        return q;
    }
    // What the screen shows at a client point.
    platform::Rgb ScreenAt(int x, int y) const {
        POINT o = ClientOrigin();
        return host_->screen_at(o.x + x, o.y + y);
    }

    std::unique_ptr<platform::HeadlessHost> screen_;
    platform::HeadlessHost* host_ = nullptr;
    int bits_per_pixel_ = 8;

private:
    bool Idle() {
        if (next_ < steps_.size()) {
            // A step may add steps, which can move the list: it runs from
            // a copy of its own.
            std::function<void()> step = std::move(steps_[next_++]);
            step();
            return true;
        }
        if (!closed_ && IsWindow(Main())) {
            closed_ = true;
            Menu('F', 'X');
            return true;
        }
        return false;
    }

    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    bool closed_ = false;
    int exit_code_ = -1;
    platform::LiveObjects baseline_{};
};
