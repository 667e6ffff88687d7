// The compositor: windows composed in their stacking order through the
// hardware palette, the changed parts of the screen, the window under a
// point, the mouse grab, and the screen as RGBA in the host's memory.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/host/compositor.h"

namespace {

using platform::Compositor;
using platform::HostWindow;
using platform::Rect;
using platform::Rgb;
using platform::Surface;

HWND Handle(int n) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(n)); }

HostWindow Window(int n, Rect frame, bool visible = true) {
    HostWindow w;
    w.hwnd = Handle(n);
    w.frame = frame;
    w.visible = visible;
    return w;
}

struct Screen {
    // The host's memory: rows with bytes to spare past the screen's width,
    // which the compositor leaves as they are.
    static constexpr size_t kStride = 64 * 4 + 8;
    std::vector<uint8_t> memory = std::vector<uint8_t>(kStride * 48, 0xAB);
    Compositor c{64, 48, memory.data(), kStride};
    platform::HardwarePalette palette{};
    uint64_t version = 1;  // of the palette
    Screen() {
        palette[1] = Rgb{10, 20, 30};
        palette[2] = Rgb{200, 100, 50};
    }
    // A window whose surface is all one pixel, presented once.
    std::shared_ptr<Surface> Show(int n, Rect frame, platform::Pixel fill) {
        auto s = std::make_shared<Surface>(frame.width(), frame.height(), fill);
        c.update_window(Window(n, frame), s);
        Rect all = s->bounds();
        c.present(Handle(n), *s, palette, version, {&all, 1});
        return s;
    }
};

TEST(Compositor, WindowsStackThroughThePaletteOnTheDesktop) {
    Screen s;
    s.Show(1, Rect{0, 0, 20, 20}, platform::slot_pixel(1));
    s.Show(2, Rect{10, 10, 30, 30}, platform::direct_pixel(Rgb{1, 2, 3}));
    EXPECT_EQ(s.c.at(5, 5), (Rgb{10, 20, 30})) << "a slot pixel shows its palette entry";
    EXPECT_EQ(s.c.at(15, 15), (Rgb{1, 2, 3})) << "the later window is on top";
    EXPECT_EQ(s.c.at(40, 40), Compositor::kDesktop);
    EXPECT_EQ(s.c.window_at(15, 15), Handle(2));
    EXPECT_EQ(s.c.window_at(5, 5), Handle(1));
    EXPECT_EQ(s.c.window_at(40, 40), nullptr);

    std::vector<HWND> order = {Handle(2), Handle(1)};
    s.c.restack(order);
    EXPECT_EQ(s.c.at(15, 15), (Rgb{10, 20, 30})) << "restacked, the first window is on top";
    EXPECT_EQ(s.c.window_at(15, 15), Handle(1));

    // Animating the palette changes every slot pixel at the next present;
    // the compositor goes by the palette's version alone.
    s.palette[1] = Rgb{99, 99, 99};
    Surface unused;
    s.c.present(Handle(1), unused, s.palette, s.version, {});
    EXPECT_EQ(s.c.at(5, 5), (Rgb{10, 20, 30})) << "the same version, the same colours";
    s.c.present(Handle(1), unused, s.palette, ++s.version, {});
    EXPECT_EQ(s.c.at(5, 5), (Rgb{99, 99, 99}));

    s.c.update_window(Window(1, Rect{0, 0, 20, 20}, false), nullptr);
    EXPECT_EQ(s.c.at(5, 5), Compositor::kDesktop) << "a hidden window is not shown";
    EXPECT_EQ(s.c.window_at(5, 5), nullptr) << "nor found under the mouse";
}

TEST(Compositor, APresentInsideAWindowKeepsTheWindowsAboveIt) {
    // Three windows, the middle one inside the lowest, the top one across
    // the middle one's corner; the middle one then presents a new picture.
    Screen s;
    s.Show(1, Rect{0, 0, 40, 40}, platform::slot_pixel(1));
    auto middle = s.Show(2, Rect{10, 10, 30, 30}, platform::slot_pixel(2));
    s.Show(3, Rect{25, 25, 35, 35}, platform::direct_pixel(Rgb{1, 2, 3}));
    middle->fill(middle->bounds(), platform::direct_pixel(Rgb{7, 8, 9}));
    Rect all = middle->bounds();
    s.c.present(Handle(2), *middle, s.palette, s.version, {&all, 1});
    EXPECT_EQ(s.c.at(12, 12), (Rgb{7, 8, 9})) << "the new picture";
    EXPECT_EQ(s.c.at(27, 27), (Rgb{1, 2, 3})) << "the window above stays on top";
    EXPECT_EQ(s.c.at(5, 5), (Rgb{10, 20, 30})) << "the window below, outside the present";
    EXPECT_EQ(s.c.at(33, 33), (Rgb{1, 2, 3}));
    EXPECT_EQ(s.c.at(37, 37), (Rgb{10, 20, 30}));
    // A window whose surface is smaller than its frame shows what lies
    // below in the rest of the frame.
    s.c.update_window(Window(4, Rect{0, 0, 8, 8}), std::make_shared<Surface>(4, 4, platform::slot_pixel(2)));
    EXPECT_EQ(s.c.at(2, 2), (Rgb{200, 100, 50}));
    EXPECT_EQ(s.c.at(6, 6), (Rgb{10, 20, 30}));
    EXPECT_EQ(s.c.at(45, 45), Compositor::kDesktop);
}

TEST(Compositor, TellsWhichPartsOfTheScreenChanged) {
    Screen s;
    auto surface = s.Show(1, Rect{8, 4, 40, 30}, platform::slot_pixel(1));
    s.c.take_changes();
    EXPECT_TRUE(s.c.take_changes().empty()) << "nothing changed since it was last asked";

    Rect row{2, 3, 12, 4};
    surface->fill(row, platform::slot_pixel(2));
    s.c.present(Handle(1), *surface, s.palette, s.version, {&row, 1});
    std::vector<Rect> changed = s.c.take_changes();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], (Rect{10, 7, 20, 8})) << "the rectangle, on the screen";
    EXPECT_EQ(s.c.at(10, 7), (Rgb{200, 100, 50}));

    // A new title changes nothing on the screen.
    HostWindow renamed = Window(1, Rect{8, 4, 40, 30});
    renamed.title = "Caf\xC3\xA9";
    s.c.update_window(renamed, surface);
    EXPECT_TRUE(s.c.take_changes().empty());

    // The user moves the window: where it was and where it is now changed.
    s.c.update_window(Window(1, Rect{20, 20, 52, 46}), surface);
    changed = s.c.take_changes();
    Rect all;
    for (const Rect& r : changed) all = all.unite(r);
    EXPECT_EQ(all, (Rect{8, 4, 52, 46}));
    EXPECT_EQ(s.c.at(9, 5), Compositor::kDesktop);
    EXPECT_EQ(s.c.at(21, 21), (Rgb{10, 20, 30}));

    // A window reaching past the screen is cut at its edge.
    s.c.update_window(Window(1, Rect{50, 40, 82, 66}), surface);
    for (const Rect& r : s.c.take_changes()) EXPECT_EQ(r, r.intersect(Rect{0, 0, 64, 48}));
    EXPECT_EQ(s.c.at(63, 47), (Rgb{10, 20, 30}));
}

TEST(Compositor, TheMouseGoesToTheGrabOrTheWindowUnderIt) {
    Screen s;
    s.Show(1, Rect{0, 0, 20, 20}, 0);
    s.Show(2, Rect{30, 10, 50, 40}, 0);
    platform::HostEvent ev = s.c.mouse_event(platform::HostEventKind::MouseDown, 35, 12, platform::kLeftButton);
    EXPECT_EQ(ev.hwnd, Handle(2));
    EXPECT_EQ(ev.x, 5);
    EXPECT_EQ(ev.y, 2);
    EXPECT_EQ(ev.button, platform::kLeftButton);

    s.c.grab_mouse(Handle(1));
    ev = s.c.mouse_event(platform::HostEventKind::MouseMove, 35, 12, 0);
    EXPECT_EQ(ev.hwnd, Handle(1)) << "the grab holds the mouse wherever it is";
    EXPECT_EQ(ev.x, 35);
    EXPECT_EQ(ev.y, 12);

    s.c.activate(Handle(1));
    s.c.destroy_window(Handle(1));
    EXPECT_EQ(s.c.grab(), nullptr) << "a window that is gone holds nothing";
    EXPECT_EQ(s.c.active(), nullptr);
    EXPECT_EQ(s.c.mouse_event(platform::HostEventKind::MouseMove, 5, 5, 0).hwnd, nullptr);
}

TEST(Compositor, ComposesIntoTheHostsMemoryAsOpaqueRgbaRows) {
    Screen s;
    s.Show(1, Rect{0, 0, 4, 4}, platform::slot_pixel(2));
    // Row 2, from column 2: two columns of the window, two of the desktop.
    auto bytes = [&](int x, int y, int n) {
        const uint8_t* p = s.memory.data() + size_t(y) * Screen::kStride + size_t(x) * 4;
        return std::vector<uint8_t>(p, p + n);
    };
    EXPECT_EQ(bytes(2, 2, 16),
              (std::vector<uint8_t>{200, 100, 50, 255, 200, 100, 50, 255, 0, 128, 128, 255, 0, 128, 128, 255}));
    EXPECT_EQ(bytes(62, 47, 8), (std::vector<uint8_t>{0, 128, 128, 255, 0, 128, 128, 255})) << "the last row";
    EXPECT_EQ(bytes(64, 5, 8), std::vector<uint8_t>(8, 0xAB)) << "the bytes past a row are the host's";
}

}  // namespace

namespace {

TEST(Compositor, AResizedScreenIsComposedAfreshWithItsWindows) {
    Screen s;
    s.Show(1, Rect{40, 30, 100, 90}, platform::slot_pixel(2));
    s.c.take_changes();
    std::vector<uint8_t> larger(120 * 4 * 100);
    s.c.resize(120, 100, larger.data(), 120 * 4);
    ASSERT_EQ(s.c.width(), 120);
    ASSERT_EQ(s.c.height(), 100);
    EXPECT_EQ(s.c.at(90, 80), (Rgb{200, 100, 50})) << "the part of the window the old screen cut off shows";
    EXPECT_EQ(s.c.at(10, 10), Compositor::kDesktop);
    std::vector<Rect> changed = s.c.take_changes();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], (Rect{0, 0, 120, 100})) << "the whole new screen is to be shown";
    s.c.resize(20, 20, larger.data(), 20 * 4);
    EXPECT_EQ(s.c.window_at(50, 40), Handle(1)) << "windows outside the screen are still known";
}

}  // namespace
