// The keyboard of the Wayland host: which virtual key a key of the
// compositor's keymap is.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include "platform/core/types.h"

namespace platform {

// The virtual key of a pressed key: the key's keysym at the first level
// (without Shift or AltGr) of the active layout; when that names no key (a
// letter of a non-Latin layout), the same key in the other layouts, so that
// Alt+F opens the File menu whichever layout is active. 0 when no layout
// gives one.
UINT xkb_key_vk(xkb_state* state, xkb_keycode_t key);

}  // namespace platform
