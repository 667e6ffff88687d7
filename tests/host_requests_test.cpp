// What the platform asks of its host beyond the window set: the window
// system's move and resize, for a press on the platform's own frame, and
// where a text field has the focus. A recording host answers as each case
// says; a host that can do neither (false) leaves the platform as it is.
#include <optional>

#include "platform/dialogs/internal.h"
#include "platform/windows/nonclient.h"
#include "tests/window_fixture.h"

namespace {

struct Request {
    const char* what;  // "move", "resize" or "field"
    HWND hwnd;
    platform::FrameEdge edge = platform::FrameEdge::Top;
    std::optional<platform::Rect> field;
};

class RecordingHost : public platform::HeadlessHost {
public:
    bool begin_move(HWND hwnd) override {
        requests.push_back({"move", hwnd, platform::FrameEdge::Top, std::nullopt});
        return answer;
    }
    bool begin_resize(HWND hwnd, platform::FrameEdge edge) override {
        requests.push_back({"resize", hwnd, edge, std::nullopt});
        return answer;
    }
    void show_text_field(HWND top, std::optional<platform::Rect> field) override {
        requests.push_back({"field", top, platform::FrameEdge::Top, field});
    }
    std::vector<Request> requests;
    bool answer = false;
};

class HostRequests : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        auto recording = std::make_unique<RecordingHost>();
        rec = recording.get();
        screen = std::move(recording);
        host = rec;
        platform::set_host(host);
    }
    // A left press at a point of a window's frame, and its release.
    void ClickFrame(HWND hwnd, int x, int y) {
        RECT r;
        GetWindowRect(hwnd, &r);
        host->click(r.left + x, r.top + y);
        Pump();
    }
    RecordingHost* rec = nullptr;
};

struct PressCase {
    const char* what;
    int x, y;                     // on the 400 x 400 frame
    const char* asks;             // "move", "resize" or nothing
    platform::FrameEdge edge = platform::FrameEdge::Top;
};

TEST_F(HostRequests, APressOnTheFrameAsksForTheMoveOrTheResize) {
    using platform::FrameEdge;
    const PressCase cases[] = {
        {"caption", 200, 10, "move"},
        {"left border", 1, 200, "resize", FrameEdge::Left},
        {"right border", 398, 200, "resize", FrameEdge::Right},
        {"top border", 200, 1, "resize", FrameEdge::Top},
        {"bottom border", 200, 398, "resize", FrameEdge::Bottom},
        {"top-left corner", 1, 1, "resize", FrameEdge::TopLeft},
        {"top-right corner", 398, 1, "resize", FrameEdge::TopRight},
        {"bottom-left corner", 1, 398, "resize", FrameEdge::BottomLeft},
        {"bottom-right corner", 398, 398, "resize", FrameEdge::BottomRight},
        {"client area", 200, 200, nullptr},
    };
    HWND hwnd = MakeMain(100, 50, 400, 400);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    Pump();
    for (bool answer : {false, true}) {
        rec->answer = answer;
        for (const PressCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (answer ? ", started" : ", refused"));
            rec->requests.clear();
            g_seen.clear();
            ClickFrame(hwnd, c.x, c.y);
            if (!c.asks) {
                EXPECT_TRUE(rec->requests.empty());
                continue;
            }
            ASSERT_EQ(rec->requests.size(), 1u);
            EXPECT_STREQ(rec->requests[0].what, c.asks);
            EXPECT_EQ(rec->requests[0].hwnd, hwnd);
            EXPECT_EQ(rec->requests[0].edge, c.edge);
            RECT r;
            GetWindowRect(hwnd, &r);
            EXPECT_EQ(r.left, 100) << "the platform moves nothing itself";
            EXPECT_EQ(r.right - r.left, 400);
            EXPECT_EQ(GetKeyState(VK_LBUTTON) & 0x8000, 0);
        }
    }
    // A press taken over by the window system leaves the button up, though
    // no release comes.
    rec->answer = true;
    RECT r;
    GetWindowRect(hwnd, &r);
    host->mouse_down(r.left + 200, r.top + 10);
    Pump();
    EXPECT_EQ(GetKeyState(VK_LBUTTON) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
    rec->answer = false;
    host->mouse_down(r.left + 200, r.top + 10);
    Pump();
    EXPECT_NE(GetKeyState(VK_LBUTTON) & 0x8000, 0) << "refused, the press is the program's";
    host->mouse_up(r.left + 200, r.top + 10);
    Pump();
}

TEST_F(HostRequests, AWindowThatCannotBeSizedOrMovedAsksForNeither) {
    HWND dialog = CreateWindow("TestWindow", "Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, 100, 50, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
    ShowWindow(dialog, SW_SHOWNORMAL);
    HWND main = MakeMain(500, 300, 400, 400);
    ShowWindow(main, SW_SHOWMAXIMIZED);
    Pump();
    rec->requests.clear();
    ClickFrame(dialog, 1, 100);  // a border that does not size
    ClickFrame(main, 300, 10);    // the caption of a maximised window
    EXPECT_TRUE(rec->requests.empty());
    ShowWindow(main, SW_MINIMIZE);
    ClickFrame(dialog, 150, 10);
    ASSERT_EQ(rec->requests.size(), 1u);
    EXPECT_STREQ(rec->requests[0].what, "move");
    EXPECT_EQ(rec->requests[0].hwnd, dialog);
}

TEST_F(HostRequests, TheHostHearsWhenTheFocusGoesIntoATextFieldAndOutOfEvery) {
    platform::register_dialog_classes();
    HWND main = MakeMain(100, 50, 400, 400);
    ShowWindow(main, SW_SHOWNORMAL);
    HWND first = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20, 100, 20, main,
                              reinterpret_cast<HMENU>(1), nullptr, nullptr);
    HWND second = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 60, 120, 20, main,
                               reinterpret_cast<HMENU>(2), nullptr, nullptr);
    HWND button = CreateWindow("Button", "OK", WS_CHILD | WS_VISIBLE, 10, 100, 50, 20, main,
                               reinterpret_cast<HMENU>(3), nullptr, nullptr);
    Pump();
    rec->requests.clear();
    // The main window's client area starts below its frame, caption and menu-less top.
    platform::Insets in = platform::frame_insets(*platform::find_window(main));
    auto field = [&](int x, int y, int w, int h) {
        return platform::Rect{in.left + x, in.top + y, in.left + x + w, in.top + y + h};
    };
    SetFocus(first);
    SetFocus(second);
    SetFocus(second);
    SetFocus(button);
    SetFocus(first);
    DestroyWindow(first);
    ASSERT_EQ(rec->requests.size(), 5u);
    const std::optional<platform::Rect> want[] = {field(10, 20, 100, 20), field(10, 60, 120, 20), std::nullopt,
                                                  field(10, 20, 100, 20), std::nullopt};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(rec->requests[i].what, "field");
        EXPECT_EQ(rec->requests[i].hwnd, main);
        EXPECT_EQ(rec->requests[i].field, want[i]);
    }
}

}  // namespace
