// Movable global and local memory blocks.
//
// Blocks never actually move: a lock hands out the block's address and counts
// the lock. What the program may rely on is that a pointer is valid until the
// matching unlock, that sizes are 32-bit, and that a handle naming no block
// gives null or 0 instead of a crash.
#pragma once

#include "platform/core/types.h"
#include "platform/memory/blocks.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
inline void* GlobalLock(HGLOBAL mem) { return platform::lock_block(mem, false, platform::Fault::GlobalLock); }
inline BOOL GlobalUnlock(HGLOBAL mem) { return platform::unlock_block(mem, false); }
inline DWORD GlobalSize(HGLOBAL mem) {
    platform::MemoryBlock* b = platform::find_block_of_kind(mem, false);
    return b ? b->size : 0;
}
HGLOBAL GlobalFree(HGLOBAL mem);

HLOCAL LocalAlloc(UINT flags, UINT bytes);
void* LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
HLOCAL LocalFree(HLOCAL mem);
