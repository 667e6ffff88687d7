// The fast engine against the reference loop: every path, every pixel's
// Del, over a table of views, sizes and limits.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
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

// The two trap tests of the kernels, called directly, one lane at a time:
// the same code as in every kernel, on a traits type of plain doubles
// whose every bound compared against is grown by the factor gLoosen. At 1
// the traps are the kernels' own; above 1 they are loosened, for this test
// only, and the table below must catch them.
namespace {

double gLoosen = 1.0;

struct VEC {
    typedef double V;
    typedef int64_t I;
    static const int W = 1;
    static V set(double d) { return d; }
    static V load(const double* p) { return *p; }
    static V add(V a, V b) { return a + b; }
    static V sub(V a, V b) { return a - b; }
    static V mul(V a, V b) { return a * b; }
    static V div(V a, V b) { return a / b; }
    static V sqrt(V a) { return std::sqrt(a); }
    static V select(I m, V a, V b) { return m ? a : b; }
    static I outside(V a, V bound) { return a < bound * gLoosen ? 0 : -1; }
    static I ior(I a, I b) { return a | b; }
    static int movemask(I m) { return m ? 1 : 0; }
};

}  // namespace

#include "engine/kernel_trap.h"

namespace {

// A rim of a basin, and a point C just inside it: the multiplier of the
// attracting fixed point (period 1, the main cardioid) or cycle (period 2,
// the disk at -1) is (1 - depth) e^(i angle).
struct TrapRim {
    int period;
    double angle, depth;
};

const TrapRim kTrapRims[] = {
    {1, 0.4, 1e-3}, {1, 1.3, 1e-4}, {1, 2.2, 1e-3}, {1, 2.9, 1e-4}, {1, 0.05, 1e-3}, {1, 1.3, 3e-4}, {1, 2.9, 3e-4},
    {2, 0.5, 1e-3}, {2, 1.3, 1e-4}, {2, 2.7, 1e-3}, {2, 3.1, 1e-4}, {2, 3.1, 1e-3},
};

struct Point {
    double r, i;
};

// The point C of a rim at a depth, and a point Z of its attractor: the
// one near 0 of the cycle of period 2, or with root 1 the one near -1.
void RimPoint(const TrapRim& rim, double depth, Point& c, Point& z, int root = 0)
{
    double m = 1 - depth, lr = m * std::cos(rim.angle), li = m * std::sin(rim.angle);
    if (rim.period == 1) {
        // z = lambda / 2 and C = z - z^2.
        z = {lr / 2, li / 2};
        c = {z.r - (z.r * z.r - z.i * z.i), z.i - 2 * z.r * z.i};
    } else {
        // C = -1 + mu / 4; the cycle is the two roots of z^2 + z + C + 1.
        c = {-1 + lr / 4, li / 4};
        double sr = -3 - 4 * c.r, si = -4 * c.i, mod = std::hypot(sr, si);
        double qr = std::sqrt((mod + sr) / 2), qi = std::copysign(std::sqrt((mod - sr) / 2), si);
        z = root ? Point{(-1 - qr) / 2, -qi / 2} : Point{(-1 + qr) / 2, qi / 2};
    }
}

bool Accepts(int period, Point z, Point c)
{
    return (period == 1 ? Trapped(z.r, z.i, c.r, c.i, Two()) : Trapped2(z.r, z.i, c.r, c.i, Two())) != 0;
}

// The radius of the disk around Z that the trap's proof says the steps
// keep to, as the trap computes it.
double TrapRadius(int period, Point z, Point c)
{
    double q = z.r * z.r + z.i * z.i;
    if (period == 1)
        return 0.25 - q;
    double wr = z.r, wi = z.i;
    Step(wr, wi, c.r, c.i, 2.0);
    double a = 2 * std::sqrt(q), b = 2 * std::sqrt(wr * wr + wi * wi);
    double r = (1 - a * b) / (2 * (b + a * a + 0x1p-20));
    return r < 0.5 ? r : 0.5;
}

// The first steps of the trap's map near Z (one step, or two for period
// 2): Z + w goes to about F + M w + Q w^2.
struct Expansion {
    std::complex<double> f, m, q;
};

Expansion Expand(int period, Point z, Point c)
{
    std::complex<double> Z(z.r, z.i), C(c.r, c.i), W = Z * Z + C;
    if (period == 1)
        return {W, 2.0 * Z, 1.0};
    return {W * W + C, 4.0 * Z * W, 2.0 * W + 4.0 * Z * Z};
}

// The point of the disk's rim that the map takes farthest from Z, to the
// first orders: where M w and Q w^2 both point the way of F - Z.
double FarthestAngle(int period, Point z, Point c)
{
    Expansion e = Expand(period, z, c);
    return std::arg(e.f - std::complex<double>(z.r, z.i)) - std::arg(e.m);
}

// The ray from the attractor along which the bound of the proof is
// tightest: the one on which F - Z, about (M - 1) times the ray, points
// the way 2 arg M - arg Q that M w and Q w^2 can share.
double TightRay(int period, Point z, Point c)
{
    Expansion e = Expand(period, z, c);
    return 2 * std::arg(e.m) - std::arg(e.q) - std::arg(e.m - 1.0);
}

// Whether every one of Z and 33 points on the rim of its disk stays in the
// disk for 20,000 steps of the reference loop, as seen after every period
// steps, with every dist2 below 4. *worst gets the farthest any went, in
// radii.
bool StaysInItsDisk(int period, Point z, Point c, double r, double* worst)
{
    *worst = 0;
    for (int k = -2; k < 32; k++) {
        double a = z.r, b = z.i;
        if (k >= -1) {
            double angle = k == -1 ? FarthestAngle(period, z, c) : k * std::numbers::pi / 16;
            a += r * (1 - 1e-9) * std::cos(angle);
            b += r * (1 - 1e-9) * std::sin(angle);
        }
        for (int s = 1; s <= 20000; s++) {
            double a2 = a * a, b2 = b * b;
            if (a2 + b2 >= 4.0)
                return false;
            b = (2.0 * a) * b + c.i;
            a = (a2 - b2) + c.r;
            if (s % period)
                continue;
            double d = std::hypot(a - z.r, b - z.i) / r;
            *worst = d > *worst ? d : *worst;
            if (d > 1)
                return false;
        }
    }
    return true;
}

// The cases at the edge of acceptance of a rim: along rays from the
// attractor in the Z plane, each the last point that the trap accepts,
// found by bisection; and along the ray in the C plane towards the rim,
// with Z the attractor, the C nearest the rim that it accepts.
struct Edge {
    std::string what;
    Point z, c;
};

std::vector<Edge> EdgesOf(const TrapRim& rim)
{
    std::vector<Edge> edges;
    for (int root = 0; root < rim.period; root++) {
        Point c, z0;
        RimPoint(rim, rim.depth, c, z0, root);
        if (!Accepts(rim.period, z0, c)) {
            ADD_FAILURE() << "period " << rim.period << " rim at " << rim.angle << ": the attractor is not trapped";
            continue;
        }
        std::vector<double> dirs;
        for (int k = 0; k < 8; k++)
            dirs.push_back(k * std::numbers::pi / 4);
        dirs.push_back(TightRay(rim.period, z0, c));
        for (double dir : dirs) {
            double lo = 0, hi = 1;
            auto at = [&](double t) { return Point{z0.r + t * std::cos(dir), z0.i + t * std::sin(dir)}; };
            if (Accepts(rim.period, at(hi), c))
                continue;
            for (int i = 0; i < 80; i++) {
                double mid = (lo + hi) / 2;
                (Accepts(rim.period, at(mid), c) ? lo : hi) = mid;
            }
            edges.push_back({"ray at " + std::to_string(dir), at(lo), c});
        }
        double lo = rim.depth, hi = 0;
        for (int i = 0; i < 80; i++) {
            double mid = (lo + hi) / 2;
            Point cm, zm;
            RimPoint(rim, mid, cm, zm, root);
            (Accepts(rim.period, zm, cm) ? lo : hi) = mid;
        }
        Point ce, ze;
        RimPoint(rim, lo, ce, ze, root);
        edges.push_back({"C towards the rim, depth " + std::to_string(lo), ze, ce});
    }
    return edges;
}

TEST(EngineTrap, EveryCaseAtTheEdgeOfATrapStaysInItsDisk) {
    gLoosen = 1.0;
    for (const TrapRim& rim : kTrapRims)
        for (const Edge& e : EdgesOf(rim)) {
            double r = TrapRadius(rim.period, e.z, e.c), worst;
            EXPECT_TRUE(StaysInItsDisk(rim.period, e.z, e.c, r, &worst))
                << "period " << rim.period << " rim at " << rim.angle << " depth " << rim.depth << ", " << e.what
                << ": Z " << e.z.r << " " << e.z.i << " went " << worst << " radii from Z";
        }
}

// Each trap with every bound it compares against grown by a little: the
// cases at its new edge must show a point that leaves its disk. (The
// bounds of the proofs are tight only along some rays near the rims, so
// the table holds those rays.)
TEST(EngineTrap, ATrapLoosenedByALittleIsCaught) {
    const struct {
        int period;
        double loosen;
    } loosened[] = {{1, 1e-2}, {1, 1e-3}, {2, 1e-2}, {2, 1e-3}};
    for (const auto& l : loosened) {
        gLoosen = 1 + l.loosen;
        int caught = 0, cases = 0;
        for (const TrapRim& rim : kTrapRims) {
            if (rim.period != l.period)
                continue;
            for (const Edge& e : EdgesOf(rim)) {
                double worst;
                cases++;
                if (!StaysInItsDisk(l.period, e.z, e.c, TrapRadius(l.period, e.z, e.c), &worst))
                    caught++;
            }
        }
        EXPECT_GT(caught, 0) << "period " << l.period << " loosened by " << l.loosen << ": none of " << cases
                             << " cases at its edge leaves its disk";
    }
    gLoosen = 1.0;
}

}  // namespace
