// The virtual key of an X key event.
#include "platform/host/x11/keys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cstdint>

#include "platform/host/keysyms.h"

namespace platform {

namespace {

// X keysyms take 29 bits, the numbers the shared table is keyed by.
UINT x_keysym_vk(KeySym sym) { return keysym_vk(static_cast<std::uint32_t>(sym)); }

}  // namespace

UINT key_event_vk(::Display* display, const XKeyEvent& event, KeySym sym) {
    // The keypad's digits stand for themselves while Num Lock is on.
    if (sym >= XK_KP_0 && sym <= XK_KP_9) return x_keysym_vk(sym);
    // The key's own keysym, without Shift or AltGr, in the active layout
    // and then in the others.
    auto code = static_cast<KeyCode>(event.keycode);
    int active = XkbGroupForCoreState(event.state);
    if (UINT vk = x_keysym_vk(XkbKeycodeToKeysym(display, code, active, 0))) return vk;
    for (int group = 0; group < 4; ++group)
        if (UINT vk = x_keysym_vk(XkbKeycodeToKeysym(display, code, group, 0))) return vk;
    return x_keysym_vk(sym);
}

}  // namespace platform
