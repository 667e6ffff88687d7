// Procedure instances and cursors.
//
// A procedure instance is the procedure itself: there are no data segments
// to bind here. The platform still counts the instances it hands out, so
// that a test can see each one freed. The system's stock cursors are fixed
// handles.
#include <map>

#include "platform/windows/internal.h"

namespace platform {

namespace {

std::map<FARPROC, int>& proc_instances() {
    static std::map<FARPROC, int> m;
    return m;
}

// Stock cursors and icons are named by their resource number with a tag
// that no table hands out.
template <class H>
H stock_handle(LPCSTR id) {
    return to_handle<H>(HandleBits::pack(HandleTag::Resource, 0x8000 | static_cast<uint32_t>(reinterpret_cast<uintptr_t>(id) & 0x7FFF), 0));
}

}  // namespace

size_t live_proc_instances() {
    size_t n = 0;
    for (auto& [proc, count] : proc_instances()) n += static_cast<size_t>(count);
    return n;
}

}  // namespace platform

using namespace platform;

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    if (!proc) return nullptr;
    ++proc_instances()[proc];
    return proc;
}

void FreeProcInstance(FARPROC proc) {
    auto it = proc_instances().find(proc);
    if (it == proc_instances().end()) return;
    if (--it->second == 0) proc_instances().erase(it);
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (instance || !IS_INTRESOURCE(name)) return nullptr;  // the program has no cursor resources
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    if (id < 32512 || id > 32515) return nullptr;
    return stock_handle<HCURSOR>(name);
}

HCURSOR SetCursor(HCURSOR cursor) {
    static HCURSOR current = nullptr;
    HCURSOR old = current;
    current = cursor;
    return old;
}
