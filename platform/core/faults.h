// Injected failures. Tests arm a fault to make a chosen platform call fail, so
// that every failure path of the program can be shown. Unarmed, a check costs
// one load and one compare.
#pragma once

#include <cstdint>

namespace platform {

enum class Fault : int {
    GlobalAlloc,
    GlobalLock,
    LocalAlloc,
    LocalLock,
    OpenClipboard,
    EmptyClipboard,
    CreatePalette,
    Count
};

struct FaultState {
    int skip = 0;   // calls that still succeed before the first failure
    int fail = 0;   // failures left to give
};

extern FaultState g_faults[static_cast<int>(Fault::Count)];

// Makes `count` calls fail after the next `skip` calls have succeeded.
void InjectFault(Fault fault, int skip = 0, int count = 1);
void ClearFaults();

// True when this call is to fail; consumes one armed failure.
inline bool ShouldFail(Fault fault) {
    FaultState& f = g_faults[static_cast<int>(fault)];
    if (f.fail == 0) return false;
    if (f.skip > 0) {
        --f.skip;
        return false;
    }
    --f.fail;
    return true;
}

}  // namespace platform
