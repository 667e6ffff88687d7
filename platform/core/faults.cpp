/*
 * Arms and clears the per-fault counters that ShouldFail counts down; arming a fault again
 * replaces its earlier counts.
 */
#include "platform/core/faults.h"

namespace platform {

FaultState g_faults[static_cast<int>(Fault::Count)];

void InjectFault(Fault fault, int skip, int count) {
    g_faults[static_cast<int>(fault)] = FaultState{skip, count};
}

void ClearFaults() {
    for (FaultState& f : g_faults) f = FaultState{};
}

}  // namespace platform
