// The WebAssembly build runs the vector kernel: without it the exactness
// table would compare the loop with itself and prove nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/fast.h"

namespace {

TEST(EngineWasm, TheBestPathIsSimd128) {
    EXPECT_EQ(EngineHasPath(ENGINE_SIMD128), 1);
    EXPECT_EQ(EngineBestPath(), ENGINE_SIMD128);
    EXPECT_EQ(std::string(EnginePathName(ENGINE_BEST)), "SIMD128");
}

} // namespace
