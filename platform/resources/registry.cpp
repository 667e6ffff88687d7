// The resource registry.
#include "platform/resources/registry.h"

#include <vector>

#include "platform/resources/resources.h"

namespace platform {

namespace {

// The static inside the function is built on first use, so registration works even from another
// file's static initialiser. Entries hold pointers, not copies: names and bytes must outlive the
// registry.
std::vector<ResourceEntry>& entries() {
    static std::vector<ResourceEntry> table;
    return table;
}

char fold(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

const ResourceEntry* lookup(ResourceType type, const char* name) {
    for (const ResourceEntry& e : entries())
        if (e.type == type && same_resource_name(e.name, name)) return &e;
    return nullptr;
}

}  // namespace

bool same_resource_name(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (fold(*a) != fold(*b)) return false;
    // One string has ended here, so "SUN" against "SUNSET" compares 0 with 'S' and fails.
    return *a == *b;
}

bool register_resources(std::span<const ResourceEntry> added) {
    bool all = true;
    for (const ResourceEntry& e : added) {
        // Lookup sees entries added earlier in this same call, so the second of two duplicates in
        // one table is refused too.
        if (!e.name || !*e.name || !e.data || e.size == 0 || lookup(e.type, e.name)) {
            all = false;
            continue;
        }
        entries().push_back(e);
    }
    return all;
}

std::optional<std::span<const uint8_t>> find_resource(ResourceType type, LPCSTR name) {
    if (!name || IS_INTRESOURCE(name)) return std::nullopt;
    const ResourceEntry* e = lookup(type, name);
    if (!e) return std::nullopt;
    return std::span<const uint8_t>(e->data, e->size);
}

}  // namespace platform
