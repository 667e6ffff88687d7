// The row source: rows computed ahead on the worker pool are the rows of
// the reference loop, whatever the order of requests, the limit of each
// request and the moment the render ends.
#include <gtest/gtest.h>

#include <vector>

#include "engine/escape.h"
#include "engine/fast.h"
#include "engine/pool.h"
#include "engine/rows.h"

namespace {

const MANDELVIEW kDefault = {-2.0, 1.3, 0.8, -1.3};

std::vector<uint8_t> LoopRow(const MANDELVIEW& v, int xMax, int yMax, uint16_t limit, int y)
{
    std::vector<uint8_t> row(xMax);
    MandelRow((int16_t)y, &v, (int16_t)xMax, (int16_t)yMax, limit, row.data());
    return row;
}

struct Request {
    int y;
    uint16_t limit;
};

// Asks for the rows in the order given and compares each with the loop.
void ExpectRequests(const MANDELVIEW& v, int xMax, int yMax, int workers, int ahead, const std::vector<Request>& reqs)
{
    ROWSOURCE* src = RowSourceBegin(&v, (int16_t)xMax, (int16_t)yMax, reqs.empty() ? 256 : reqs[0].limit, workers, ahead);
    ASSERT_NE(src, nullptr);
    std::vector<uint8_t> row(xMax);
    for (const Request& r : reqs) {
        RowSourceGet(src, (int16_t)r.y, r.limit, row.data());
        ASSERT_EQ(row, LoopRow(v, xMax, yMax, r.limit, r.y)) << "row " << r.y << " limit " << r.limit;
    }
    RowSourceEnd(src);
}

std::vector<Request> BottomUp(int yMax, uint16_t limit)
{
    std::vector<Request> reqs;
    for (int y = 0; y < yMax; y++)
        reqs.push_back({y, limit});
    return reqs;
}

TEST(RowSource, WholePicturesBottomUpMatchTheLoop) {
    struct Case {
        MANDELVIEW view;
        int xMax, yMax;
        uint16_t limit;
        int workers, ahead;
    };
    const Case cases[] = {
        {kDefault, 200, 150, 256, 0, 0},   // symmetric: the upper rows come from their mirror rows
        {kDefault, 201, 151, 3000, 0, 0},  // long rows are cut into segments
        {kDefault, 130, 90, 256, 1, 1},    // one worker, one row ahead
        {kDefault, 1, 1, 256, 0, 0},
        {kDefault, 64, 3, 2, 0, 0},
        {kDefault, 50, 7, 0, 0, 0},
        {kDefault, 50, 7, 1, 2, 1},
        {{-0.7453, 0.1147, -0.7433, 0.1127}, 120, 20, 65535, 0, 4},
        {{0.8, -1.3, -2.0, 1.3}, 77, 60, 700, 3, 0},  // reversed, so Ci falls as y rises
    };
    for (const Case& c : cases)
        ExpectRequests(c.view, c.xMax, c.yMax, c.workers, c.ahead, BottomUp(c.yMax, c.limit));
}

TEST(RowSource, ALimitChangedMidRenderAppliesFromThatRowOn) {
    // 160 x 120 of the default view is symmetric about row 60. Rows ahead
    // were computed with 300; rows 80 to 99 ask for 2000, whose mirror
    // partners below hold 300; from row 100 on 300 again, partners ready.
    std::vector<Request> reqs;
    for (int y = 0; y < 120; y++)
        reqs.push_back({y, (uint16_t)(y >= 80 && y < 100 ? 2000 : 300)});
    ExpectRequests(kDefault, 160, 120, 0, 0, reqs);
    // Changes at every row, down to the limits that take no step.
    reqs.clear();
    const uint16_t limits[] = {256, 0, 1, 2, 3, 257, 65535, 4, 511, 510};
    for (int y = 0; y < 40; y++)
        reqs.push_back({y, limits[y % 10]});
    ExpectRequests(kDefault, 90, 40, 0, 0, reqs);
}

TEST(RowSource, RowsInAnyOrder) {
    std::vector<Request> reqs;
    for (int y = 99; y >= 0; y -= 3)
        reqs.push_back({y, 400});
    reqs.push_back({50, 400});
    reqs.push_back({50, 400});
    reqs.push_back({0, 256});
    ExpectRequests(kDefault, 140, 100, 0, 0, reqs);
}

TEST(RowSource, EndsAtAnyTime) {
    // Ended before any request, after a few rows, and in the middle of long
    // rows that the workers are still computing.
    ROWSOURCE* src = RowSourceBegin(&kDefault, 300, 200, 256, 0, 0);
    ASSERT_NE(src, nullptr);
    RowSourceEnd(src);

    std::vector<uint8_t> row(1016);
    const MANDELVIEW cusp = {0.2499, 0.0001, 0.2501, -0.0001};
    for (int y : {0, 1, 5}) {
        src = RowSourceBegin(&cusp, 1016, 700, 65535, 0, 0);
        ASSERT_NE(src, nullptr);
        for (int i = 0; i < y; i++)
            RowSourceGet(src, (int16_t)i, 20000, row.data());
        RowSourceEnd(src);
    }
    RowSourceEnd(nullptr);
}

TEST(RowSource, RefusesWhatItCannotCompute) {
    EXPECT_EQ(RowSourceBegin(&kDefault, 0, 10, 256, 0, 0), nullptr);
    EXPECT_EQ(RowSourceBegin(&kDefault, 10, 0, 256, 0, 0), nullptr);
    EXPECT_EQ(RowSourceBegin(&kDefault, -5, 10, 256, 0, 0), nullptr);

    ROWSOURCE* src = RowSourceBegin(&kDefault, 10, 10, 256, 0, 0);
    ASSERT_NE(src, nullptr);
    std::vector<uint8_t> row(10, 0xAB);
    RowSourceGet(src, 10, 256, row.data());
    RowSourceGet(src, -1, 256, row.data());
    EXPECT_EQ(row, std::vector<uint8_t>(10, 0xAB));
    RowSourceEnd(src);
}

TEST(RowSource, ThePoolHasAWorkerAtLeast) {
    EXPECT_GE(PoolSize(), 1);
}

} // namespace
