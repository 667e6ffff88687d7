// Where the X11 host moves a window that the program places: the part of
// it that appears goes onto the work area by the least distance, and a
// window that fits stays where the program put it.
#include <gtest/gtest.h>

#include "platform/host/x11/placement.h"

namespace {

using platform::Rect;

TEST(Placement, TheShownPartGoesOntoTheAreaByTheLeastMove) {
    // The main window's frame at (500, 50), 400 by 400, of which a bare
    // server shows the menu bar and client area.
    const Rect frame{500, 50, 900, 450}, client{4, 28, 396, 396}, whole{0, 0, 400, 400};
    struct Case {
        const char* what;
        Rect shown, area, expected;
    };
    const Case cases[] = {
        {"fits: the program's place", client, {0, 0, 1280, 1024}, frame},
        {"past the right edge at 2x", client, {0, 0, 640, 512}, {244, 50, 644, 450}},
        {"a whole frame past the right edge", whole, {0, 0, 640, 512}, {240, 50, 640, 450}},
        {"past the bottom", client, {0, 0, 1280, 400}, {500, 4, 900, 404}},
        {"above a panel at the top", client, {0, 100, 1280, 1024}, {500, 72, 900, 472}},
        {"left of a panel at the left", client, {600, 0, 1280, 1024}, {596, 50, 996, 450}},
        {"too wide: the left edge", client, {0, 0, 300, 1024}, {-4, 50, 396, 450}},
        {"too high: the top edge", client, {0, 0, 1280, 200}, {500, -28, 900, 372}},
    };
    for (const Case& c : cases) {
        Rect got = platform::fit_into(frame, c.shown, c.area);
        EXPECT_EQ(got, c.expected) << c.what << ": " << got.left << "," << got.top;
    }
}

}  // namespace
