// The table behind the memory-block API, visible to the rest of the platform
// (the clipboard takes ownership of blocks) and to tests (live counts).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/core/handles.h"

namespace platform {

// The largest block the platform hands out; larger requests fail cleanly.
constexpr uint32_t kMaxBlockBytes = 0x40000000u;

struct MemoryBlock {
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, Free> bytes;
    uint32_t size = 0;
    uint32_t locks = 0;
    bool local = false;
};

HandleTable<MemoryBlock>& memory_blocks();

// The block a handle names, or null.
MemoryBlock* find_block(HANDLE mem);

}  // namespace platform
