// Fuzz target: the packed picture with random sizes, coordinates and
// copies. Writes inside the latest picture succeed, all others are refused,
// nothing is written out of bounds (the sanitizers watch), nothing leaks.
//
// A write with no picture puts up a message box, which is a whole dialog:
// it is tried once an input, and on a host screen of one pixel, so that
// composing the screen costs nothing.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "image/dib.h"
#include "platform/host/headless/headless_host.h"
#include "platform/testing.h"

namespace {

struct Reader {
    const uint8_t* p;
    size_t n;
    bool more() const { return n > 0; }
    uint8_t byte() {
        if (!n) return 0;
        --n;
        return *p++;
    }
    int16_t word() { return int16_t(byte() | (byte() << 8)); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Refusals are told in message boxes, on a screen with no input: each
    // ends as soon as it is up.
    static platform::HeadlessHost screen(1, 1);
    platform::set_host(&screen);
    size_t baseline = platform::memory_blocks().live();
    platform::shown_messages().clear();
    Reader in{data, size};
    std::vector<HANDLE> blocks;
    int16_t width = 0, height = 0;
    HANDLE latest = nullptr;

    while (in.more() && blocks.size() < 8) {
        switch (in.byte() % 4) {
        case 0: {
            // Sizes are kept small enough for a fuzzer's memory and time, and
            // still reach past the first 64 KB of a block.
            int16_t x = int16_t(in.word() % 300), y = int16_t(in.word() % 300);
            HANDLE h = CreateDIB(x, y);
            if (h) {
                blocks.push_back(h);
                latest = h;
                width = x;
                height = y;
            }
            break;
        }
        case 1: {
            if (!latest && !platform::shown_messages().empty()) break;
            int16_t x = in.word(), y = in.word();
            BOOL ok = SetDIBPixel(latest, x, y, in.byte());
            bool inside = latest && x >= 0 && y >= 0 && x < width && y < height;
            if (bool(ok) != inside) std::abort();
            if (!latest && platform::shown_messages().size() != 1) std::abort();
            break;
        }
        case 2: {
            HANDLE src = blocks.empty() ? nullptr : blocks[in.byte() % blocks.size()];
            HANDLE copy = CopyDIB(src);
            if (bool(copy) != bool(src)) std::abort();
            if (copy) {
                if (GlobalSize(copy) != GlobalSize(src)) std::abort();
                blocks.push_back(copy);
            }
            break;
        }
        case 3: {
            // Writes into an older picture of another width stay in bounds.
            if (!blocks.empty()) SetDIBPixel(blocks[in.byte() % blocks.size()], in.word(), in.word(), 1);
            break;
        }
        }
    }
    for (HANDLE h : blocks) GlobalFree(h);
    if (platform::memory_blocks().live() != baseline) std::abort();
    return 0;
}
