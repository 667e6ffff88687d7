// What the dialog and message-box tests share: a fresh headless host with
// an owner window for each test (the program's resources, its two dialog
// templates among them, are linked in), and a script
// of steps that the host plays whenever the program waits for input, so a
// test drives a modal dialog with real keys and clicks while it is up.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clipboard/host.h"
#include "platform/dialogs/internal.h"
#include "platform/host/headless/headless_host.h"
#include "platform/messages/internal.h"
#include "platform/testing.h"
#include "platform/win.h"
#include "platform/windows/internal.h"

inline LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class DialogFixture : public ::testing::Test {
public:
    void SetUp() override {
        screen = std::make_unique<platform::HeadlessHost>();
        host = screen.get();
        platform::set_host(host);
        platform::reset_windows();
        platform::reset_queue();
        platform::reset_clipboard();
        platform::shown_messages().clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = "DialogOwner";
        RegisterClass(&wc);
        owner = CreateWindow("DialogOwner", "Owner", WS_OVERLAPPEDWINDOW, 100, 80, 400, 400, nullptr, nullptr,
                             nullptr, nullptr);
        ShowWindow(owner, SW_SHOW);
        before = platform::live_objects();
        host->on_idle = [this] {
            if (next >= steps.size()) return false;
            steps[next++]();
            return true;
        };
    }
    void TearDown() override {
        host->on_idle = nullptr;
        platform::reset_windows();
        platform::reset_queue();
        platform::reset_clipboard();
        UnregisterClass("DialogOwner", nullptr);
        platform::set_host(nullptr);
    }

    // Each step runs when the program next waits for input.
    void Script(std::vector<std::function<void()>> s) {
        steps = std::move(s);
        next = 0;
    }
    bool ScriptDone() const { return next == steps.size(); }

    // The dialog (or message box) that is up: the active window.
    static HWND Up() { return GetActiveWindow(); }
    static int FocusId() { return GetDlgCtrlID(GetFocus()); }
    static std::string ItemText(HWND dialog, int id) {
        char buffer[256];
        GetDlgItemText(dialog, id, buffer, sizeof buffer);
        return buffer;
    }
    // Clicks the middle of a control, or a point of it.
    void ClickItem(HWND dialog, int id, int dx = -1, int dy = -1) {
        RECT r;
        GetWindowRect(GetDlgItem(dialog, id), &r);
        host->click(dx < 0 ? (r.left + r.right) / 2 : r.left + dx, dy < 0 ? (r.top + r.bottom) / 2 : r.top + dy);
    }
    void PressWithCtrl(UINT vk) {
        host->key_down(VK_CONTROL);
        host->key_down(vk, 0);
        host->key_up(vk);
        host->key_up(VK_CONTROL);
    }
    void PressWithShift(UINT vk) {
        host->key_down(VK_SHIFT);
        host->press(vk);
        host->key_up(VK_SHIFT);
    }

    std::unique_ptr<platform::HeadlessHost> screen;
    platform::HeadlessHost* host = nullptr;
    HWND owner = nullptr;
    platform::LiveObjects before{};
    std::vector<std::function<void()>> steps;
    size_t next = 0;
};
