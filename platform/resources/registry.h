// The resource registry: the program's resources as typed, named blocks of
// bytes, kept in the layouts of the old resource formats. The program's
// resources/ module registers its table at start-up; the loaders of
// bitmaps, icons, menus and dialog templates find their data here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/core/types.h"

namespace platform {

enum class ResourceType : uint16_t {
    Bitmap = 2,      // a packed DIB, or a whole BMP file
    Menu = 4,
    Dialog = 5,
    GroupIcon = 14,  // an ICO file: its directory and images
};

struct ResourceEntry {
    ResourceType type;
    const char* name;     // as the resource script spells it
    const uint8_t* data;
    size_t size;
};

// Adds resources. An entry with no name, no data, or the type and name
// (in any case) of one already registered is refused, the rest are added;
// returns false when anything was refused.
bool register_resources(std::span<const ResourceEntry> entries);

// The bytes of a resource, found by type and by name without regard to
// case. Integer names (MAKEINTRESOURCE) and unknown names find nothing.
std::optional<std::span<const uint8_t>> find_resource(ResourceType type, LPCSTR name);

// Resource names are equal when they differ in ASCII case only.
bool same_resource_name(const char* a, const char* b);

}  // namespace platform
