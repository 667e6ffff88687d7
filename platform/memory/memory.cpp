// Global and local memory blocks in one checked table. Local blocks are a
// separate kind: a global call on a local handle, or the reverse, fails.
#include "platform/memory/memory.h"

#include "platform/core/faults.h"
#include "platform/memory/blocks.h"

namespace platform {

HandleTable<MemoryBlock>& memory_blocks() {
    static HandleTable<MemoryBlock> table(HandleTag::Memory);
    return table;
}

MemoryBlock* find_block(HANDLE mem) { return memory_blocks().get(from_handle(mem)); }

namespace {

HANDLE allocate(uint32_t bytes, bool local) {
    if (bytes > kMaxBlockBytes) return nullptr;
    // Every block is zero-filled: a block allocated without the zero flag
    // has no promised content, and zeros keep runs repeatable.
    uint8_t* p = static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
    if (!p) return nullptr;
    MemoryBlock block;
    block.bytes.reset(p);
    block.size = bytes;
    block.local = local;
    return to_handle<HANDLE>(memory_blocks().add(std::move(block)));
}

MemoryBlock* find_kind(HANDLE mem, bool local) {
    MemoryBlock* b = find_block(mem);
    return b && b->local == local ? b : nullptr;
}

void* lock(HANDLE mem, bool local, Fault fault) {
    MemoryBlock* b = find_kind(mem, local);
    if (!b || ShouldFail(fault)) return nullptr;
    ++b->locks;
    return b->bytes.get();
}

BOOL unlock(HANDLE mem, bool local) {
    MemoryBlock* b = find_kind(mem, local);
    if (!b || b->locks == 0) return FALSE;
    return --b->locks != 0;
}

HANDLE release(HANDLE mem, bool local) {
    if (!find_kind(mem, local)) return mem;
    memory_blocks().remove(from_handle(mem));
    return nullptr;
}

}  // namespace
}  // namespace platform

using namespace platform;

HGLOBAL GlobalAlloc(UINT, DWORD bytes) {
    if (ShouldFail(Fault::GlobalAlloc)) return nullptr;
    return allocate(bytes, false);
}

void* GlobalLock(HGLOBAL mem) { return lock(mem, false, Fault::GlobalLock); }

BOOL GlobalUnlock(HGLOBAL mem) { return unlock(mem, false); }

DWORD GlobalSize(HGLOBAL mem) {
    MemoryBlock* b = find_kind(mem, false);
    return b ? b->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL mem) { return release(mem, false); }

HLOCAL LocalAlloc(UINT, UINT bytes) {
    if (ShouldFail(Fault::LocalAlloc)) return nullptr;
    return allocate(bytes, true);
}

void* LocalLock(HLOCAL mem) { return lock(mem, true, Fault::LocalLock); }

BOOL LocalUnlock(HLOCAL mem) { return unlock(mem, true); }

HLOCAL LocalFree(HLOCAL mem) { return release(mem, true); }
