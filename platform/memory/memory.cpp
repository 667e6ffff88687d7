// Global and local memory blocks in one checked table. Local blocks are a
// separate kind: a global call on a local handle, or the reverse, fails.
#include "platform/memory/memory.h"

#include "platform/core/faults.h"
#include "platform/memory/blocks.h"

namespace platform {

// Made before any code runs, where the standard library's vector allows it
// (not in the older one of the WebAssembly build, whose program makes no
// block before main), so that no static constructor finds the table unmade.
#if defined(__cpp_lib_constexpr_vector)
constinit
#endif
    HandleTable<MemoryBlock> g_memory_blocks(HandleTag::Memory);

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

HANDLE release(HANDLE mem, bool local) {
    if (!find_block_of_kind(mem, local)) return mem;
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

HGLOBAL GlobalFree(HGLOBAL mem) { return release(mem, false); }

HLOCAL LocalAlloc(UINT, UINT bytes) {
    if (ShouldFail(Fault::LocalAlloc)) return nullptr;
    return allocate(bytes, true);
}

void* LocalLock(HLOCAL mem) { return lock_block(mem, true, Fault::LocalLock); }

BOOL LocalUnlock(HLOCAL mem) { return unlock_block(mem, true); }

HLOCAL LocalFree(HLOCAL mem) { return release(mem, true); }
