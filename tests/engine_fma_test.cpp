// The engine's object code holds no fused multiply-add and no arithmetic of
// the x87 unit, whose registers are wider than a double: every double of
// the picture is the plain IEEE result, on every processor.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The mnemonic of a line of `objdump -d`, or "" for a line that holds no
// instruction.
std::string Mnemonic(const std::string& line)
{
    size_t tab = line.find(":\t");
    if (tab == std::string::npos)
        return "";
    size_t b = tab + 2, e = line.find_first_of(" \t\n", b);
    return line.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// Arithmetic of the x87 unit, whatever its operand: moves to and from its
// registers (fld, fst) copy a double exactly and are not listed.
bool IsX87Arithmetic(const std::string& op)
{
    for (const char* a : {"fadd", "fiadd", "fsub", "fisub", "fmul", "fimul", "fdiv", "fidiv", "fsqrt", "fprem",
                          "frndint", "fscale", "fsin", "fcos", "fptan", "fpatan", "f2xm1", "fyl2x", "fxtract"})
        if (op.compare(0, std::strlen(a), a) == 0)
            return true;
    return false;
}

TEST(EngineCode, HoldsNoFusedMultiplyAddAndNoX87Arithmetic) {
    std::string cmd = std::string("'") + VORN_OBJDUMP + "' -d --no-show-raw-insn '" + VORN_ENGINE_LIB + "'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr) << cmd;
    char line[4096];
    long lines = 0, ymm = 0, scalar = 0;
    std::string fused, x87;
    while (fgets(line, sizeof line, p)) {
        std::string s(line), op = Mnemonic(s);
        lines++;
        if (s.find("ymm") != std::string::npos)
            ymm++;
        if (op == "mulsd" || op == "vmulsd")
            scalar++;
        for (const char* f : {"vfmadd", "vfmsub", "vfnmadd", "vfnmsub", "vfmaddsub", "vfmsubadd"})
            if (op.find(f) != std::string::npos && fused.size() < 2000)
                fused += s;
        if (IsX87Arithmetic(op) && x87.size() < 2000)
            x87 += s;
    }
    ASSERT_EQ(pclose(p), 0) << cmd;
    EXPECT_GT(lines, 1000) << "the disassembly looks empty: " << cmd;
    EXPECT_GT(ymm, 100) << "no AVX code found: the check would prove nothing";
    EXPECT_GT(scalar, 4) << "no scalar double multiplication found: the reference loop is missing";
    EXPECT_TRUE(fused.empty()) << fused;
    EXPECT_TRUE(x87.empty()) << x87;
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
        // "address kind name", the address as wide as the target's.
        size_t sp = s.find(' ');
        if (!inKernel || sp == std::string::npos || s.size() < sp + 3)
            continue;
        char kind = s[sp + 1];
        if (kind == 't' || kind == 'b' || kind == 'd' || kind == 'r')
            continue;  // local to the object
        if (s.find("DW.ref.") != std::string::npos || s.find("asan") != std::string::npos ||
            s.find("__x86.get_pc_thunk.") != std::string::npos)
            continue;  // the compiler's own, for unwinding, the sanitizers and 32-bit x86's
                       // addressing: none holds a vector instruction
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
