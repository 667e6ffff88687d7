// The escape-time iteration: counts at the stop, the fold into indices, the
// small limits, and which points the pixels sample.
#include <gtest/gtest.h>

#include "engine/escape.h"

TEST(DelToIndex, FoldsCountsIntoTheTable) {
    struct Case {
        uint16_t del, limit;
        uint8_t index;
    };
    const Case cases[] = {
        {256, 256, 0},   {2, 256, 2},       {255, 256, 255},   {256, 65535, 2},   {257, 65535, 3},
        {509, 65535, 255}, {510, 65535, 1}, {511, 65535, 2},   {765, 65535, 1},   {32768, 65535, 129},
        {65534, 65535, 255}, {65535, 65535, 0}, {2, 0, 2},     {2, 1, 2},         {2, 2, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DelToIndex(c.del, c.limit), c.index) << "Del " << c.del << " limit " << c.limit;
}

TEST(DelToIndex, NoEscapedPointGetsIndexZeroAtTheHighestLimit) {
    for (uint32_t del = 2; del < 65535; ++del) ASSERT_NE(DelToIndex(uint16_t(del), 65535), 0) << del;
}

TEST(MandelDel, KnownPoints) {
    struct Case {
        double cr, ci;
        uint16_t limit, del;
    };
    const Case cases[] = {
        {0.0, 0.0, 2, 2},    {0.0, 0.0, 3, 3},      {0.0, 0.0, 256, 256}, {0.0, 0.0, 65535, 65535},
        {1.0, 0.0, 4, 3},    {1.0, 0.0, 256, 3},    {2.0, 0.0, 3, 2},     {-2.0, 0.0, 3, 2},
        {-2.0, 0.0, 65535, 2}, {0.5, 0.0, 7, 6},    {0.5, 0.0, 256, 6},   {0.5, 0.0, 6, 6},
        {0.5, 0.0, 5, 5},    {0.0, 2.0, 256, 2},    {1.0, 0.0, 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MandelDel(c.cr, c.ci, c.limit), c.del) << "C " << c.cr << "+" << c.ci << "i limit " << c.limit;
}

TEST(MandelDel, SmallLimitsGiveWholePictures) {
    // 0 and 1: the first limit test stops at Del 2, which is not the limit.
    // 2: the first test stops at the limit. 3: only |C| >= 2 escapes.
    const double points[][2] = {{0, 0}, {-0.75, 0.1}, {2, 0}, {-2, 0}, {1.5, 1.5}, {0.3, -0.2}, {0, -2}};
    for (const auto& p : points) {
        bool outside = p[0] * p[0] + p[1] * p[1] >= 4.0;
        EXPECT_EQ(DelToIndex(MandelDel(p[0], p[1], 0), 0), 2);
        EXPECT_EQ(DelToIndex(MandelDel(p[0], p[1], 1), 1), 2);
        EXPECT_EQ(DelToIndex(MandelDel(p[0], p[1], 2), 2), 0);
        EXPECT_EQ(DelToIndex(MandelDel(p[0], p[1], 3), 3), outside ? 2 : 0) << p[0] << "," << p[1];
    }
}

TEST(MandelPixel, CornerPixelsSampleTheBottomLeftEdgesOnly) {
    // Columns sample 0.5 and 1.0 (never the right edge 1.5); rows sample
    // Ci 0 and 1 (never the top edge 2).
    const MANDELVIEW view = {0.5, 2.0, 1.5, 0.0};
    EXPECT_EQ(MandelPixel(0, 0, &view, 2, 2, 256), 6) << "C = 0.5";
    EXPECT_EQ(MandelPixel(1, 0, &view, 2, 2, 256), 3) << "C = 1";
    EXPECT_EQ(MandelPixel(0, 1, &view, 2, 2, 256), 3) << "C = 0.5 + i";
    EXPECT_EQ(MandelPixel(1, 1, &view, 2, 2, 256), 3) << "C = 1 + i: Z1 = 1 + 3i";

    uint8_t row[2];
    MandelRow(1, &view, 2, 2, 256, row);
    EXPECT_EQ(row[0], 3);
    EXPECT_EQ(row[1], 3);
}

TEST(MandelPixel, ReversedViewMirrors) {
    const MANDELVIEW view = {-2.0, 1.3, 0.8, -1.3};
    const MANDELVIEW flipped = {0.8, 1.3, -2.0, -1.3};
    // Column x of the flipped view samples right - x * xScale, which is the
    // same point as column (xMax - x) of the plain view.
    for (int16_t x = 1; x < 40; ++x)
        EXPECT_EQ(MandelPixel(x, 7, &flipped, 40, 30, 256), MandelPixel(int16_t(40 - x), 7, &view, 40, 30, 256)) << x;
}
