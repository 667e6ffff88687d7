/*
 * VIEWS.H -- the views both benchmarks time, the native one and the one
 * built for WebAssembly, and the work a row of each takes: the
 * pixel-iterations the loop performs, counted from the engine's counters.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/escape.h"
#include "engine/fast.h"

namespace {

struct View {
    const char* name;
    MANDELVIEW view;
    int xMax, yMax;
    uint16_t limit;
};

const MANDELVIEW kDefault = {-2.0, 1.3, 0.8, -1.3};

/* A deep zoom 1e-12 wide, the picture's shape, around a point near the
 * seahorse valley's spirals. */
const double kDeepX = -0.743643887037151, kDeepY = 0.131825904205330, kDeepW = 1e-12, kDeepH = kDeepW * 700 / 1016;

const View kViews[] = {
    {"A default 1016x700 L256", kDefault, 1016, 700, 256},
    {"B seahorse 1016x700 L65535", {-0.7453, 0.1147, -0.7433, 0.1127}, 1016, 700, 65535},
    {"C default 392x316 L256", kDefault, 392, 316, 256},
    {"D default 392x316 L65535", kDefault, 392, 316, 65535},
    {"E deep zoom 1016x700 L65535",
     {kDeepX - kDeepW / 2, kDeepY + kDeepH / 2, kDeepX + kDeepW / 2, kDeepY - kDeepH / 2},
     1016,
     700,
     65535},
    {"F default 1920x1080 L65535", kDefault, 1920, 1080, 65535},
};

double IterationsOfRow(const View& v, int y)
{
    std::vector<uint16_t> del(v.xMax);
    double xScale = (v.view.right - v.view.left) / v.xMax;
    double yScale = (v.view.top - v.view.bottom) / v.yMax;
    MandelSpanDel(ENGINE_BEST, v.view.left, xScale, y * yScale + v.view.bottom, 0, v.xMax, v.limit, del.data());
    double n = 0;
    for (uint16_t d : del)
        n += v.limit <= 2 ? 0 : d == v.limit ? v.limit - 2 : d - 1;
    return n;
}

}  // namespace
