// The message queue: the order in which messages come out, PeekMessage
// never waiting, WM_PAINT and WM_TIMER made only when nothing else waits,
// characters from keys, and the quit request reaching the outermost loop.
#include "tests/window_fixture.h"

namespace {

using QueueTest = WindowTest;

TEST_F(QueueTest, SourcesComeOutPostedThenInputThenPaintThenTimer) {
    HWND hwnd = MakeMain();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    // Drains what creating and showing the window left behind, so that only the sources set up
    // below are waiting.
    Pump();
    SetTimer(hwnd, 201, 100, nullptr);
    host->advance(100);
    // The sources are filled in the reverse of the order they must come out in: timer, paint, key,
    // posted. Arrival order therefore cannot give the expected result by luck.
    InvalidateRect(hwnd, nullptr, FALSE);
    host->key_down('A');
    PostMessage(hwnd, WM_USER, 1, 0);
    PostMessage(hwnd, WM_USER, 2, 0);

    const UINT expected[] = {WM_USER, WM_USER, WM_KEYDOWN, WM_PAINT, WM_TIMER};
    // Taking WM_PAINT does not clear its cause. While the update region is not empty the message
    // would be made again, and WM_TIMER, which comes last, would never get its turn.
    for (UINT want : expected) {
        MSG m;
        ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, want);
        if (m.message == WM_PAINT) ValidateRect(hwnd, nullptr);  // taken, as BeginPaint would
    }
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, PeekMessageNeverWaitsNorRunsTheIdleScript) {
    HWND hwnd = MakeMain();
    // The clock moves only when the host advances it, so this timer stays 1000 ms away through all
    // the calls below.
    SetTimer(hwnd, 1, 1000, nullptr);
    bool idle_called = false;
    // The hook sets the flag and returns true in one expression; a single idle call from any of
    // the thousand peeks would leave it set.
    host->on_idle = [&] { return idle_called = true; };
    MSG m;
    for (int row = 0; row < 1000; ++row) EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(idle_called);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
}

// The value 7 marks the message. The second peek must find the same one, and the third shows that
// looking without removing did not make a copy.
TEST_F(QueueTest, NoRemoveLeavesTheMessageForTheNextCall) {
    HWND hwnd = MakeMain();
    PostMessage(hwnd, WM_USER, 7, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, TimerComesOnceWhenDueAndNeverPilesUp) {
    HWND hwnd = MakeMain();
    ASSERT_NE(SetTimer(hwnd, 201, 100, nullptr), 0u);
    MSG m;
    // One millisecond short of the period: nothing is due at 99.
    host->advance(99);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    host->advance(1000);  // ten periods pass while the program is busy
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(m.wParam, 201u);
    EXPECT_EQ(m.hwnd, hwnd);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));  // one, not ten
    // The clock goes from 1099 to 1199. One further period is enough to make the timer due again
    // after the missed ones were merged.
    host->advance(100);
    EXPECT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(KillTimer(hwnd, 201));
    host->advance(1000);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    // The first KillTimer removed the id, so a second one has nothing to find and says so.
    EXPECT_FALSE(KillTimer(hwnd, 201));
}

TEST_F(QueueTest, GetMessageWaitsForTheTimerOnTheVirtualClock) {
    HWND hwnd = MakeMain();
    SetTimer(hwnd, 201, 100, nullptr);
    int idles = 0;
    // Stands in for time passing while the program waits. The first idle call moves the clock from
    // 0 to 50, which is too early; the second moves it to 100, when the timer is due and
    // GetMessage returns without idling again.
    host->on_idle = [&] {
        ++idles;
        host->advance(50);
        return true;
    };
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(host->now(), 100u);
    EXPECT_EQ(idles, 2);
}

TEST_F(QueueTest, TranslateMessageMakesCharactersThatComeNext) {
    HWND hwnd = MakeMain();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    Pump();
    g_seen.clear();
    host->key_down(VK_SHIFT);
    host->press('Q');
    host->key_up(VK_SHIFT);
    host->press(VK_RETURN);
    PostMessage(hwnd, WM_USER, 0, 0);
    Pump();
    // WM_USER was posted last but comes first, ahead of the waiting keys. Each WM_CHAR stands
    // between its key's down and up, so translating must put the character before input that is
    // already queued.
    EXPECT_TRUE(SameSequence(g_seen, hwnd,
                             {{WM_USER},
                              {WM_KEYDOWN, kExact, VK_SHIFT, 1},
                              {WM_KEYDOWN},
                              {WM_CHAR, kExact, 'Q', 1},
                              {WM_KEYUP},
                              {WM_KEYUP},
                              {WM_KEYDOWN},
                              {WM_CHAR, kExact, '\r', 1},
                              {WM_KEYUP}}));
}

TEST_F(QueueTest, InputComesInArrivalOrder) {
    // The window covers the points used below, (100, 100) and (120, 100), so the mouse messages go
    // to it.
    HWND hwnd = MakeMain(0, 0, 400, 400);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    Pump();
    g_seen.clear();
    host->mouse_down(100, 100);
    host->press('X');
    host->mouse_up(100, 100);
    host->mouse_move(120, 100);
    Pump();
    std::vector<UINT> input;
    // Keeps message numbers from WM_KEYFIRST (0x0100) to WM_MOUSELAST. WM_SETCURSOR (0x0020) and
    // WM_NCHITTEST (0x0084), which can go with mouse input, lie below the range and drop out.
    for (UINT m : Messages(hwnd))
        if (m >= WM_KEYFIRST && m <= WM_MOUSELAST) input.push_back(m);
    EXPECT_EQ(input, (std::vector<UINT>{WM_LBUTTONDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_LBUTTONUP, WM_MOUSEMOVE}));
}

TEST_F(QueueTest, QuitReachesTheMainLoopThroughANestedLoop) {
    HWND hwnd = MakeMain();
    PostMessage(hwnd, WM_USER, 0, 0);
    PostQuitMessage(3);
    // A nested loop that takes one message per row takes the quit request too...
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));  // posted messages first
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    DispatchMessage(&m);
    // ...and the main loop still ends, with the code first posted.
    PostQuitMessage(9);
    // The request outlives its removal by PeekMessage, and the later code 9 does not replace the
    // 3.
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(QueueTest, EndOfHostInputEndsGetMessage) {
    MakeMain();
    // With no idle hook nothing further can arrive. GetMessage must then return FALSE instead of
    // waiting for ever, and host_ended tells this end from a posted quit.
    host->on_idle = nullptr;
    MSG m;
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_TRUE(platform::host_ended());
}

TEST_F(QueueTest, SendMessageCallsTheProcedureAtOnceAndBadWindowsAreRefused) {
    HWND hwnd = MakeMain();
    g_seen.clear();
    // Returning true hands r back as the procedure's result, so 21 comes back as 42. Returning
    // false leaves other messages, such as those from DestroyWindow, to the usual handling.
    g_hook = [](HWND, UINT msg, WPARAM w, LPARAM, LRESULT& r) {
        if (msg != WM_USER) return false;
        r = static_cast<LRESULT>(w * 2);
        return true;
    };
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 21, 0), 42);
    // Checked without any pump in between: the message reached the procedure inside SendMessage
    // and was not queued.
    ASSERT_EQ(g_seen.size(), 1u);
    HWND bogus = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x30001234));
    EXPECT_EQ(SendMessage(bogus, WM_USER, 1, 0), 0);
    EXPECT_FALSE(PostMessage(bogus, WM_USER, 1, 0));
    DestroyWindow(hwnd);
    // A handle that was once good is refused just like one that never was.
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 1, 0));
}

TEST_F(QueueTest, DestroyedWindowLosesItsPostedMessagesAndTimers) {
    HWND hwnd = MakeMain();
    PostMessage(hwnd, WM_USER, 0, 0);
    SetTimer(hwnd, 5, 10, nullptr);
    DestroyWindow(hwnd);
    // Far past the 10 ms period, so a timer that had survived its window would be due by now.
    host->advance(100);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    // Shows that the timer itself is gone, not merely that its message was held back.
    EXPECT_EQ(platform::live_timers(), 0u);
}

}  // namespace
