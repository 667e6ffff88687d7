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

// The AVX2 kernel is compiled for AVX2 and runs only where the processor
// has it. Any function it defined for others to link to (an inline function
// of a header, say) could be picked by the linker for code that runs
// everywhere, so it defines its two entry points and nothing else.
TEST(EngineCode, TheAvx2KernelExportsItsEntryPointsOnly) {
    std::string cmd = std::string("'") + VORN_NM + "' -C --defined-only '" + VORN_ENGINE_LIB + "'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr) << cmd;
    char line[4096];
    bool inKernel = false, sawEntry = false;
    std::string others;
    while (fgets(line, sizeof line, p)) {
        std::string s(line);
        if (s.find(".o:") != std::string::npos) {
            inKernel = s.find("kernel_avx2") != std::string::npos;
            continue;
        }
        if (!inKernel || s.size() < 20)
            continue;
        char kind = s[17];
        if (kind == 't' || kind == 'b' || kind == 'd' || kind == 'r')
            continue;  // local to the object
        if (s.find("DW.ref.") != std::string::npos || s.find("asan") != std::string::npos)
            continue;  // made by the compiler for unwinding and the sanitizers
        if (s.find("SpanAVX2(") != std::string::npos)
            sawEntry = true;
        else if (s.find("StepsAVX2(") == std::string::npos)
            others += s;
    }
    ASSERT_EQ(pclose(p), 0) << cmd;
    EXPECT_TRUE(sawEntry) << "kernel_avx2 not found in " << VORN_ENGINE_LIB;
    EXPECT_TRUE(others.empty()) << others;
}

} // namespace
