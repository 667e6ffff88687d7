// The Wayland host's pixel scale: the block each program pixel becomes at
// the compositor's scale, and how sizes and pointer positions cross between
// program pixels, logical pixels and device pixels.
#include <gtest/gtest.h>

#include "platform/host/wayland/outputs.h"

using platform::PixelScale;

namespace {

struct Case {
    const char* name;
    PixelScale scale;
    int block;        // device pixels each way of a program pixel
    int logical_392;  // the logical width of 392 program pixels
};

const Case kCases[] = {
    {"scale 1", PixelScale::whole(1), 1, 392},
    {"scale 2", PixelScale::whole(2), 2, 392},
    {"scale 3", PixelScale::whole(3), 3, 392},
    {"fractional 1.0", PixelScale::fractional(120), 1, 392},
    {"fractional 1.25", PixelScale::fractional(150), 1, 314},   // 313.6 up
    {"fractional 1.5", PixelScale::fractional(180), 2, 523},    // 522.7 up
    {"fractional 1.75", PixelScale::fractional(210), 2, 448},
    {"fractional 2.0", PixelScale::fractional(240), 2, 392},
    {"fractional 2.5", PixelScale::fractional(300), 3, 471},    // halves round up: 3, 470.4 up
};

TEST(WaylandScale, EachProgramPixelIsAWholeBlockThatTheBufferHoldsOneToOne) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.scale.block, c.block);
        int logical = c.scale.to_logical(392);
        EXPECT_EQ(logical, c.logical_392);
        // The compositor shows the buffer one device pixel to one, and it
        // holds every program pixel's whole block.
        EXPECT_GE(c.scale.device_size(logical), 392 * c.block);
        EXPECT_LT(c.scale.device_size(logical), 392 * c.block + c.block + 2);
        // A configure of the window's own logical size is the same program size.
        EXPECT_EQ(c.scale.to_program(logical), 392);
    }
}

TEST(WaylandScale, APointerPositionFallsInTheProgramPixelWhoseBlockHoldsIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        double per_device = 120.0 / c.scale.scale120;  // logical pixels a device pixel
        for (int device : {0, 1, c.block - 1, c.block, 5 * c.block + c.block - 1, 391 * c.block}) {
            double logical = (device + 0.5) * per_device;  // the middle of that device pixel
            EXPECT_EQ(c.scale.program_at(logical), device / c.block) << "device pixel " << device;
        }
    }
}

}  // namespace
