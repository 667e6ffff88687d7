// The keysyms of the desktop hosts (X11 and xkbcommon give keys the same
// numbers) and their virtual keys.
#pragma once

#include <cstdint>

#include "platform/core/types.h"

namespace platform {

// The virtual-key code of a keysym, 0 when it has none.
UINT keysym_vk(std::uint32_t sym);

}  // namespace platform
