/*
 * Converts a row of surface pixels to packed words, four at a time and then the rest singly.
 */
#include "platform/host/pixels.h"

#include <cstring>

namespace platform {

namespace {

typedef uint32_t Quad __attribute__((vector_size(16)));

}  // namespace

void convert_packed_row(const Pixel* src, int n, const std::array<uint32_t, 256>& slots, uint32_t* dst) {
    int x = 0;
    // Four pixels go out in one store.
    for (; x + 4 <= n; x += 4) {
        Quad q = {packed_pixel(src[x], slots), packed_pixel(src[x + 1], slots), packed_pixel(src[x + 2], slots),
                  packed_pixel(src[x + 3], slots)};
        // memcpy lets dst have any alignment; a row of 10 takes two such stores and two single
        // pixels.
        std::memcpy(dst + x, &q, sizeof q);
    }
    for (; x < n; ++x) dst[x] = packed_pixel(src[x], slots);
}

}  // namespace platform
