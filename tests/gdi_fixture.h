// What the GDI tests share: a DC on a bare surface, a display set up afresh
// for each test, and a check that each test gives back every object.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/testing.h"
#include "platform/win.h"

namespace gdi_test {

using platform::Pixel;
using platform::Rgb;

constexpr Pixel kWhite = platform::direct_pixel(Rgb{255, 255, 255});
constexpr Pixel kBlack = platform::direct_pixel(Rgb{0, 0, 0});

// A window-kind DC drawing on a surface of its own.
struct SurfaceDc {
    SurfaceDc(int w, int h, Pixel fill = kWhite, platform::Rect clip = {0, 0, 1 << 20, 1 << 20}, int ox = 0,
              int oy = 0)
        : surface(std::make_shared<platform::Surface>(w, h, fill)),
          hdc(platform::create_dc(platform::DeviceContext::Kind::Window, nullptr, surface, ox, oy, clip)) {}
    ~SurfaceDc() { platform::destroy_dc(hdc); }
    SurfaceDc(const SurfaceDc&) = delete;
    SurfaceDc& operator=(const SurfaceDc&) = delete;

    Pixel at(int x, int y) const { return surface->at(x, y); }
    Rgb shown(int x, int y) const { return platform::display().resolve(surface->at(x, y)); }
    std::vector<Pixel> pixels() const {
        std::vector<Pixel> out;
        for (int y = 0; y < surface->height(); ++y) out.insert(out.end(), surface->row(y), surface->row(y) + surface->width());
        return out;
    }

    std::shared_ptr<platform::Surface> surface;
    HDC hdc;
};

// A logical palette of the given entries.
inline HPALETTE MakePalette(const std::vector<PALETTEENTRY>& entries) {
    std::vector<BYTE> block(4 + 4 * entries.size() + 4);
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) lp->palPalEntry[i] = entries[i];
    return CreatePalette(lp);
}

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ClearFaults();
        platform::shown_messages().clear();
        platform::display().configure({640, 480, 8});
        before_ = platform::live_objects();
    }
    void TearDown() override {
        platform::ClearFaults();
        EXPECT_EQ(platform::live_objects(), before_) << "the test left objects behind";
        platform::display().configure({640, 480, 8});
    }
    platform::LiveObjects before_{};
};

}  // namespace gdi_test

namespace platform {
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
}  // namespace platform
