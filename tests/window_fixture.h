// What the window, queue and menu tests share: a fresh headless host for
// each test, a window procedure that records every message, and the
// comparison of a record with a table of expected messages.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/messages/internal.h"
#include "platform/testing.h"
#include "platform/win.h"
#include "platform/windows/internal.h"
#include "platform/windows/menu.h"

// One call of RecordingProc. lParam is kept as a raw number: where it was a pointer, as in
// WM_CREATE, it must not be followed after the call.
struct SeenMsg {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Bits tested one by one; kExact is simply neither of them, so wParam and lParam are compared.
enum MsgFlags { kExact = 0, kOptional = 1, kAnyParams = 2 };

struct ExpectedMsg {
    UINT message;
    // A row such as {WM_PAINT} thus checks only the message number. Naming kOptional alone
    // replaces this default: the message may be absent, but if it comes both parameters must equal
    // the row's, which are 0 unless given.
    int flags = kAnyParams;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// The record and the per-test hook of the recording window procedure.
inline std::vector<SeenMsg> g_seen;
// Returns true to end the message with the LRESULT it has set, false to let DefWindowProc handle
// it.
inline std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> g_hook;
// Kept out of the record only; the hook and DefWindowProc still get them.
inline std::vector<UINT> g_ignored = {WM_GETTEXT, WM_GETTEXTLENGTH, WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE};

// Records before handling, so a message sent while another is being handled comes after it:
// WM_PAINT, then the WM_ERASEBKGND it causes.
inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (std::find(g_ignored.begin(), g_ignored.end(), message) == g_ignored.end())
        g_seen.push_back({hwnd, message, wParam, lParam});
    LRESULT result = 0;
    if (g_hook && g_hook(hwnd, message, wParam, lParam, result)) return result;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Compares the messages a window saw with a table; optional rows may be absent.
inline ::testing::AssertionResult SameSequence(const std::vector<SeenMsg>& seen, HWND hwnd,
                                               std::initializer_list<ExpectedMsg> expected) {
    // A null hwnd keeps the messages of every window.
    std::vector<SeenMsg> mine;
    for (const SeenMsg& m : seen)
        if (!hwnd || m.hwnd == hwnd) mine.push_back(m);
    size_t i = 0;
    auto describe = [&]() {
        std::string s = " seen:";
        for (const SeenMsg& m : mine) s += " 0x" + ::testing::PrintToString(m.message);
        return s;
    };
    // Walks both lists once; i moves only on a match. With close and destroy seen, an optional row
    // between them is passed over with i still 1, and the destroy row then matches.
    for (const ExpectedMsg& e : expected) {
        if (i < mine.size() && mine[i].message == e.message) {
            if (!(e.flags & kAnyParams) && (mine[i].wParam != e.wParam || mine[i].lParam != e.lParam))
                return ::testing::AssertionFailure()
                       << "message " << e.message << " came with wParam " << mine[i].wParam << " lParam "
                       << mine[i].lParam << describe();
            ++i;
            continue;
        }
        if (e.flags & kOptional) continue;
        return ::testing::AssertionFailure() << "expected message " << e.message << " at position " << i << describe();
    }
    if (i != mine.size()) return ::testing::AssertionFailure() << "more messages than expected" << describe();
    return ::testing::AssertionSuccess();
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = std::make_unique<platform::HeadlessHost>();
        host = screen.get();
        platform::set_host(host);
        // Windows and queue are global state, so they are reset here and again in TearDown.
        platform::reset_windows();
        platform::reset_queue();
        g_seen.clear();
        g_hook = nullptr;
        WNDCLASS wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = RecordingProc;
        // Tests that read pixels rely on an erased client area being black.
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = "TestWindow";
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    void TearDown() override {
        // Cleared before the resets, because a hook may hold references to locals of a test body
        // that has already ended.
        g_hook = nullptr;
        platform::reset_windows();
        platform::reset_queue();
        // Comes after reset_windows, since a class still in use cannot be unregistered.
        UnregisterClass("TestWindow", nullptr);
        g_seen.clear();
        platform::set_host(nullptr);
    }

    // The style lacks WS_VISIBLE, so the window stays hidden until the test shows it.
    HWND MakeMain(int x = 500, int y = 50, int w = 400, int h = 400, HMENU menu = nullptr) {
        return CreateWindow("TestWindow", "Test", WS_OVERLAPPEDWINDOW, x, y, w, h, nullptr, menu, nullptr, nullptr);
    }

    // Takes and dispatches everything waiting, without ever blocking.
    int Pump() {
        // Returns how many messages were dispatched; a WM_QUIT is taken off the queue, ends the
        // loop and is not counted.
        MSG m;
        int n = 0;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) break;
            TranslateMessage(&m);
            DispatchMessage(&m);
            ++n;
        }
        return n;
    }

    std::vector<UINT> Messages(HWND hwnd) const {
        std::vector<UINT> out;
        for (const SeenMsg& m : g_seen)
            if (m.hwnd == hwnd) out.push_back(m.message);
        return out;
    }

    // Owns the host; the plain pointer below only borrows it.
    std::unique_ptr<platform::HeadlessHost> screen;
    platform::HeadlessHost* host = nullptr;
};
