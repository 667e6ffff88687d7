// The keyboard of the X11 host: which virtual key an X key event is.
#pragma once

#include <X11/Xlib.h>

#include "platform/core/types.h"

namespace platform {

// The virtual key of a pressed key: the key's keysym without Shift or AltGr
// in the active layout; when that names no key (a letter of a non-Latin
// layout), the same key in the other layouts, so that Alt+F opens the File
// menu whichever layout is active. 0 when no layout gives one.
UINT key_event_vk(::Display* display, const XKeyEvent& event, KeySym sym);

}  // namespace platform
