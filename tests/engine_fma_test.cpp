// The engine's object code holds no fused multiply-add: every double of the
// picture is the plain IEEE result, on every processor.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(EngineCode, HoldsNoFusedMultiplyAdd) {
    std::string cmd = std::string("'") + VORN_OBJDUMP + "' -d --no-show-raw-insn '" + VORN_ENGINE_LIB + "'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr) << cmd;
    char line[4096];
    long lines = 0, ymm = 0;
    std::string fused;
    while (fgets(line, sizeof line, p)) {
        std::string s(line);
        lines++;
        if (s.find("ymm") != std::string::npos)
            ymm++;
        for (const char* op : {"vfmadd", "vfmsub", "vfnmadd", "vfnmsub", "vfmaddsub", "vfmsubadd"})
            if (s.find(op) != std::string::npos && fused.size() < 2000)
                fused += s;
    }
    ASSERT_EQ(pclose(p), 0) << cmd;
    EXPECT_GT(lines, 1000) << "the disassembly looks empty: " << cmd;
    EXPECT_GT(ymm, 100) << "no AVX code found: the check would prove nothing";
    EXPECT_TRUE(fused.empty()) << fused;
}

} // namespace
