// The keyboard of the web host: which virtual key, and which character, a
// key event of the page stands for.
//
// The page hands on what a browser tells of a key: its `code` (the place of
// the key on a US keyboard, "KeyF", "Digit1", "Numpad4"), its `key` when that
// names a key ("Enter", "ArrowLeft") and the character it types when `key` is
// one character. Characters come from the layout the user has, so typing
// works on any keyboard; virtual keys of letters and digits follow the
// character where it is one, and the key's place where it is not (a Cyrillic
// letter, an AZERTY digit), so that Alt+F opens the File menu on every layout.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/types.h"

namespace platform {

struct WebKey {
    std::string_view code;  // KeyboardEvent.code
    std::string_view name;  // KeyboardEvent.key when it is longer than one character, else empty
    uint32_t ch = 0;        // KeyboardEvent.key when it is one character, as a code point, else 0
    bool ctrl = false, alt = false;
};

// The virtual-key code of a key, 0 when it has none.
UINT web_key_vk(const WebKey& key);

// The character a pressed key types, as the desktop would give it: the
// layout's character; Enter, Tab, Backspace and Esc as the controls CR, HT,
// BS and ESC; Ctrl with a letter (and no Alt) as that letter's control
// character; Alt with a letter key whose character is not Latin (a Cyrillic
// layout) as the key's Latin letter, which menu mnemonics are. 0 when it
// types none.
uint32_t web_key_char(const WebKey& key);

}  // namespace platform
