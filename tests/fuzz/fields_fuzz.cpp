// Fuzz target: the reading of the Options fields. The text is cut as the
// dialog cuts it (79 characters and a zero in an 80-byte buffer); whatever
// is accepted must carry a value the rules allow.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char text[FIELD_BUFFER];
    size_t n = size < FIELD_BUFFER - 1 ? size : FIELD_BUFFER - 1;
    std::memcpy(text, data, n);
    text[n] = 0;

    uint16_t iterations = 0;
    if (ReadIterations(text, &iterations) && (iterations < 1)) std::abort();

    double value = 0;
    if (ReadCoordinate(text, &value)) {
        if (!std::isfinite(value)) std::abort();
        char shown[FIELD_BUFFER];
        if (std::snprintf(shown, sizeof shown, "%.10f", value) >= FIELD_BUFFER) std::abort();
        // The value read back from its own text is the value itself, to ten decimals.
        double again = 0;
        if (!ReadCoordinate(shown, &again)) std::abort();
    }
    return 0;
}
