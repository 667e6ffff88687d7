// The fast engine against the reference loop: every path, every pixel's
// Del, over a table of views, sizes and limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/escape.h"
#include "engine/fast.h"

namespace {

const MANDELVIEW kDefault = {-2.0, 1.3, 0.8, -1.3};
const MANDELVIEW kSeahorse = {-0.7453, 0.1147, -0.7433, 0.1127};
const MANDELVIEW kCusp = {0.2499, 0.0001, 0.2501, -0.0001};
const MANDELVIEW kNeck = {-0.7501, 0.0001, -0.7499, -0.0001};
// A zoom 1e-12 wide, the picture's shape, where every pixel runs long.
const double kDeepX = -0.743643887037151, kDeepY = 0.131825904205330, kDeepH = 1e-12 * 700 / 1016;
const MANDELVIEW kDeep = {kDeepX - 0.5e-12, kDeepY + kDeepH / 2, kDeepX + 0.5e-12, kDeepY - kDeepH / 2};
// The tip at -2, where |C| is 2 to within a few units in the last place.
const MANDELVIEW kTip = {-2.0, 1e-9, -2.0 + 64 * 4.440892098500626e-16, -1e-9};

struct Case {
    const char* name;
    MANDELVIEW view;
    int xMax, yMax;
    std::vector<int> limits;
    int rowStep;           // every rowStep-th row, starting at rowFirst
    int rowFirst;
    std::vector<int> rows; // and these rows as well
};

const Case kCases[] = {
    {"A default 1016x700", kDefault, 1016, 700, {256}, 9, 0, {350, 699}},
    {"B seahorse 1016x700", kSeahorse, 1016, 700, {65535}, 233, 5, {0, 699}},
    {"C default 392x316", kDefault, 392, 316, {256}, 1, 0, {}},
    {"D default 392x316", kDefault, 392, 316, {65535}, 53, 1, {158, 100, 315}},
    {"small limits", kDefault, 97, 61, {0, 1, 2, 3, 4, 5, 255, 256, 257, 510, 511}, 1, 0, {}},
    {"limit 65535, mid-size", kDefault, 160, 120, {65535}, 13, 2, {60}},
    {"cusp at 0.25", kCusp, 48, 40, {1000, 65535}, 10, 0, {20}},
    {"neck at -0.75", kNeck, 48, 40, {1000, 65535}, 10, 0, {20}},
    {"near the edges of the refill choice", kDefault, 203, 51, {319, 320, 321, 322, 1021}, 1, 0, {}},
    {"reversed view", {0.8, -1.3, -2.0, 1.3}, 123, 77, {100, 700}, 2, 0, {}},
    {"E deep zoom 1016x700", kDeep, 1016, 700, {65535}, 97, 3, {0, 350, 699}},
    {"F default 1920x1080", kDefault, 1920, 1080, {65535}, 400, 130, {540, 1079}},
    {"the tip at -2", kTip, 64, 32, {300, 3000}, 1, 0, {}},
};

std::vector<int> RowsOf(const Case& c)
{
    std::vector<int> rows;
    for (int y = c.rowFirst; y < c.yMax; y += c.rowStep)
        rows.push_back(y);
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    return rows;
}

// Every path of the engine's table, and the one it picks by itself.
const std::vector<int> kPaths = [] {
    std::vector<int> paths;
    for (int path = ENGINE_SCALAR; path < ENGINE_PATHS; path++)
        paths.push_back(path);
    paths.push_back(ENGINE_BEST);
    return paths;
}();

// Compares every pixel's Del of one row on every path with the loop.
void ExpectRowExact(const std::string& what, double left, double xScale, double Ci, int n, uint16_t limit)
{
    std::vector<uint16_t> want(n), got(n);
    for (int x = 0; x < n; x++)
        want[x] = MandelDel(x * xScale + left, Ci, limit);
    for (int path : kPaths) {
        if (!EngineHasPath(path))
            continue;
        std::fill(got.begin(), got.end(), 0xDEAD);
        MandelSpanDel(path, left, xScale, Ci, 0, n, limit, got.data());
        int bad = 0;
        for (int x = 0; x < n && bad < 3; x++)
            if (got[x] != want[x]) {
                ADD_FAILURE() << what << " path " << EnginePathName(path) << " x " << x << ": Del " << got[x]
                              << ", the loop gives " << want[x];
                bad++;
            }
    }
}

TEST(EngineExact, EveryPathGivesTheLoopsDelOnTheTableOfViews) {
    for (const Case& c : kCases) {
        double xScale = (c.view.right - c.view.left) / c.xMax;
        double yScale = (c.view.top - c.view.bottom) / c.yMax;
        for (int limit : c.limits)
            for (int y : RowsOf(c))
                ExpectRowExact(std::string(c.name) + " limit " + std::to_string(limit) + " row " + std::to_string(y),
                               c.view.left, xScale, y * yScale + c.view.bottom, c.xMax, (uint16_t)limit);
    }
}

TEST(EngineExact, EveryWidthFromOneToTwoThousand) {
    // Lanes left over at the end of a span, in both kernels.
    const int widths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 63, 64, 65, 100, 257, 1000, 1999, 2000};
    for (int w : widths)
        for (int limit : {300, 2000}) {
            double xScale = 2.8 / w;
            ExpectRowExact("width " + std::to_string(w) + " limit " + std::to_string(limit), -2.0, xScale, 0.3125, w,
                           (uint16_t)limit);
        }
}

// Past its first 256 steps a pixel's escape is tested once every 32 steps,
// and a pixel that stopped in between is stepped again from the start of
// those 32, together with others that stopped in other stretches. A row
// towards the cusp at 0.25, where the steps to escape grow smoothly from
// some 250 to some 2000, has pixels that stop on every step of such a
// stretch, the first and the last among them, and limits next to those
// places.
TEST(EngineExact, PixelsThatStopAtTheEdgesOfATestedStretch) {
    const int n = 2000;
    const double left = 0.25 + 2.5e-6, xScale = 1.5e-4 / n;
    int found[32] = {};
    for (int x = 0; x < n; x++) {
        int a = MandelDel(x * xScale + left, 0.0, 65535) - 2 - 256;
        if (a >= 0)
            found[a % 32]++;
    }
    for (int edge : {0, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31})
        ASSERT_GT(found[edge], 10) << "pixels that stop on step " << edge << " of a stretch";
    for (int limit : {256 + 2 + 8, 256 + 2 + 9, 256 + 2 + 16, 256 + 2 + 17, 256 + 2 + 24, 256 + 2 + 25, 256 + 2 + 31,
                      256 + 2 + 32, 256 + 2 + 33, 256 + 2 + 64, 65535})
        ExpectRowExact("cusp row, limit " + std::to_string(limit), left, xScale, 0.0, n, (uint16_t)limit);
}

// Inside the main cardioid, and inside the disk of period 2 at -1, a pixel
// stops at the limit once its iterate is proved to be trapped near the
// attracting fixed point or cycle. Rows across either rim, at several
// angles and scales, hold pixels drawn ever more slowly to the cycle
// inside, and pixels outside whose iterates linger by it for thousands of
// steps before they escape: none of the latter may be taken for trapped,
// at any limit and in either kernel.
TEST(EngineExact, PixelsAcrossTheRimsOfTheCardioidAndTheDiskAtMinusOne) {
    struct Rim {
        bool disk;
        double angle;
    };
    const Rim rims[] = {{false, 0.4}, {false, 1.3}, {false, 2.2}, {false, 2.9}, {true, 0.5}, {true, 1.6}, {true, 2.7}};
    const int n = 120;
    for (const Rim& rim : rims) {
        double rimR = rim.disk ? -1.0 + std::cos(rim.angle) / 4
                               : std::cos(rim.angle) / 2 - std::cos(2 * rim.angle) / 4;
        double rimI = rim.disk ? std::sin(rim.angle) / 4 : std::sin(rim.angle) / 2 - std::sin(2 * rim.angle) / 4;
        for (double width : {1e-2, 1e-5, 1e-9}) {
            double xScale = width / n;
            for (int limit : {256, 300, 4096, 65535})
                ExpectRowExact(std::string(rim.disk ? "disk" : "cardioid") + " rim at angle " + std::to_string(rim.angle) + ", width " +
                                   std::to_string(width) + ", limit " + std::to_string(limit),
                               rimR - width / 2, xScale, rimI, n, (uint16_t)limit);
        }
    }
}

TEST(EngineExact, SpansThatStartInsideARow) {
    double xScale = 2.8 / 1016;
    for (int limit : {256, 5000}) {
        std::vector<uint16_t> got(333);
        for (int path : kPaths) {
            if (!EngineHasPath(path))
                continue;
            MandelSpanDel(path, -2.0, xScale, 0.05, 411, 333, (uint16_t)limit, got.data());
            for (int i = 0; i < 333; i++)
                ASSERT_EQ(got[i], MandelDel((411 + i) * xScale - 2.0, 0.05, (uint16_t)limit))
                    << EnginePathName(path) << " x " << 411 + i;
        }
    }
}

TEST(EngineExact, SeveralRowsAtOnceWithRowsThatAreNotFinite) {
    // Pixels that outlast their block are finished together, from all rows.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double ci[] = {0.0, 0.1, nan, 0.64, -0.3, 1e300, 0.02, 0.5, -0.01};
    const int n = 150, nRows = 9;
    const double xScale = 2.8 / n;
    for (int limit : {200, 3000})
        for (int path : kPaths) {
            if (!EngineHasPath(path))
                continue;
            std::vector<uint16_t> got(n * nRows);
            MandelRowsDel(path, -2.0, xScale, ci, nRows, 7, n, (uint16_t)limit, got.data());
            for (int r = 0; r < nRows; r++)
                for (int x = 0; x < n; x++)
                    ASSERT_EQ(got[r * n + x], MandelDel((7 + x) * xScale - 2.0, ci[r], (uint16_t)limit))
                        << EnginePathName(path) << " row " << r << " x " << x << " limit " << limit;
        }
}

TEST(EngineExact, PointsThatAreNotFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Span {
        double left, xScale, ci;
    };
    const Span spans[] = {{nan, 0.01, 0.0}, {-2.0, nan, 0.1}, {-2.0, 0.01, nan},  {-2.0, 0.01, -nan},
                          {inf, 0.01, 0.0}, {-inf, 0.0, 0.5}, {-2.0, 0.01, inf}, {-2.0, 1e306, 0.0}};
    for (const Span& s : spans)
        for (int limit : {3, 256, 1000})
            ExpectRowExact("non-finite span", s.left, s.xScale, s.ci, 40, (uint16_t)limit);
}

TEST(EngineExact, HugePointsEscapeAtOnce) {
    ExpectRowExact("huge", 1e200, 1e199, 1e200, 33, 1000);
    ExpectRowExact("huge", -1e154, 1e152, 0.0, 33, 256);
}

TEST(EngineExact, RowsOfIndicesMatchMandelRowWithAStride) {
    const int xMax = 301, yMax = 37;
    const long stride = 304;
    for (int limit : {2, 256, 4000}) {
        std::vector<uint8_t> bits(stride * yMax, 0xEE), want(xMax);
        MandelRowsFast(&kDefault, xMax, yMax, (uint16_t)limit, 0, yMax, bits.data(), stride);
        for (int y = 0; y < yMax; y++) {
            MandelRow((int16_t)y, &kDefault, xMax, yMax, (uint16_t)limit, want.data());
            for (int x = 0; x < xMax; x++)
                ASSERT_EQ(bits[y * stride + x], want[x]) << "limit " << limit << " pixel " << x << "," << y;
            for (long x = xMax; x < stride; x++)
                ASSERT_EQ(bits[y * stride + x], 0xEE) << "padding written at row " << y;
        }
    }
}

} // namespace
