// The table behind the memory-block API, visible to the rest of the platform
// (the clipboard takes ownership of blocks) and to tests (live counts).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/core/faults.h"
#include "platform/core/handles.h"
#include "platform/core/types.h"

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

// The table is constant-initialized, so it exists before any other static
// object can make a block and outlives every one that frees a block.
extern HandleTable<MemoryBlock> g_memory_blocks;

inline HandleTable<MemoryBlock>& memory_blocks() { return g_memory_blocks; }

// The block a handle names, or null.
inline MemoryBlock* find_block(HANDLE mem) { return g_memory_blocks.get(from_handle(mem)); }

// The block of the given kind (local or global) a handle names, or null: a
// global call on a local handle, or the reverse, finds nothing.
inline MemoryBlock* find_block_of_kind(HANDLE mem, bool local) {
    MemoryBlock* b = find_block(mem);
    return b && b->local == local ? b : nullptr;
}

// A block locked this many times over cannot be locked once more: a count
// never wraps round to 0.
constexpr uint32_t kMaxLocks = UINT32_MAX;

// Locking and unlocking are defined here, inline, because a render locks
// and unlocks its picture for every pixel: they cost a table lookup and a
// count, and never a call into the system. Every lock that succeeds raises
// the count from below kMaxLocks and hands out a valid address, so that
// where a lock and its unlock meet inside one loop, the compiler sees the
// count come back to where it was and keeps it out of memory.
inline void* lock_block(HANDLE mem, bool local, Fault fault) {
    MemoryBlock* b = find_block_of_kind(mem, local);
    if (!b || !b->bytes || b->locks == kMaxLocks || ShouldFail(fault)) return nullptr;
    ++b->locks;
    return b->bytes.get();
}

inline BOOL unlock_block(HANDLE mem, bool local) {
    MemoryBlock* b = find_block_of_kind(mem, local);
    if (!b || b->locks == 0) return FALSE;
    return --b->locks != 0;
}

}  // namespace platform
