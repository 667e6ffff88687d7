// The virtual key of a key of the compositor's keymap.
#include "platform/host/wayland/keys.h"

#include "platform/host/keysyms.h"

namespace platform {

namespace {

UINT first_level_vk(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout) {
    const xkb_keysym_t* syms = nullptr;
    int n = xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &syms);
    return n == 1 ? keysym_vk(syms[0]) : 0;
}

}  // namespace

UINT xkb_key_vk(xkb_state* state, xkb_keycode_t key) {
    xkb_keysym_t sym = xkb_state_key_get_one_sym(state, key);
    // The keypad's digits stand for themselves while Num Lock is on.
    if (sym >= XKB_KEY_KP_0 && sym <= XKB_KEY_KP_9) return keysym_vk(sym);
    xkb_keymap* keymap = xkb_state_get_keymap(state);
    xkb_layout_index_t active = xkb_state_key_get_layout(state, key);
    if (active != XKB_LAYOUT_INVALID)
        if (UINT vk = first_level_vk(keymap, key, active)) return vk;
    for (xkb_layout_index_t layout = 0, n = xkb_keymap_num_layouts_for_key(keymap, key); layout < n; ++layout)
        if (UINT vk = first_level_vk(keymap, key, layout)) return vk;
    return keysym_vk(sym);
}

}  // namespace platform
