// The web host's keyboard: which virtual key and character a browser's key
// event stands for, on several layouts.
#include <gtest/gtest.h>

#include "platform/host/web/keys.h"
#include "platform/messages/messages.h"

namespace {

using platform::WebKey;

// One browser key event with the virtual key and character it must give; a 0 in vk or ch means the
// event gives none.
struct KeyCase {
    const char* what;
    // Filled by position: the physical key's code, a key name or an empty string, the character's
    // code point or 0, then Ctrl and Alt. Rows without the last two stand for neither being held.
    WebKey key;
    UINT vk;
    uint32_t ch;
};

// A letter's virtual key follows the layout, so KeyQ giving 'a' is 'A'. Digits and punctuation
// follow the position: Digit1 giving '&' stays '1'. Alt turns the Cyrillic 0x430 on KeyF into 'f',
// Ctrl with 'c' gives 3 (C is the third letter), and Ctrl with Alt leaves 0x20AC as it is.
const KeyCase kCases[] = {
    {"a letter", {"KeyF", "", 'f'}, 'F', 'f'},
    {"a capital", {"KeyF", "", 'F'}, 'F', 'F'},
    {"AZERTY's A, where Q is", {"KeyQ", "", 'a'}, 'A', 'a'},
    {"a Cyrillic letter", {"KeyF", "", 0x430}, 'F', 0x430},
    {"Alt with a Cyrillic letter types the Latin one", {"KeyF", "", 0x430, false, true}, 'F', 'f'},
    {"Alt with a Latin letter", {"KeyE", "", 'e', false, true}, 'E', 'e'},
    {"Ctrl with a letter", {"KeyC", "", 'c', true}, 'C', 3},
    {"AltGr (Ctrl and Alt) types the layout's character", {"KeyE", "", 0x20AC, true, true}, 'E', 0x20AC},
    {"a digit", {"Digit1", "", '1'}, '1', '1'},
    {"AZERTY's unshifted 1 key", {"Digit1", "", '&'}, '1', '&'},
    {"AZERTY's minus, on the 6 key", {"Digit6", "", '-'}, '6', '-'},
    {"the keypad's digit", {"Numpad4", "", '4'}, VK_NUMPAD0 + 4, '4'},
    {"the keypad without Num Lock", {"Numpad4", "ArrowLeft", 0}, VK_LEFT, 0},
    {"the full stop", {"Period", "", '.'}, 0xBE, '.'},
    {"AZERTY's full stop, on the comma key", {"Comma", "", '.'}, 0xBC, '.'},
    {"the minus key", {"Minus", "", '-'}, 0xBD, '-'},
    {"the keypad's minus", {"NumpadSubtract", "", '-'}, VK_SUBTRACT, '-'},
    {"space", {"Space", "", ' '}, VK_SPACE, ' '},
    {"Enter", {"Enter", "Enter", 0}, VK_RETURN, '\r'},
    {"the keypad's Enter", {"NumpadEnter", "Enter", 0}, VK_RETURN, '\r'},
    {"Tab", {"Tab", "Tab", 0}, VK_TAB, '\t'},
    {"Backspace", {"Backspace", "Backspace", 0}, VK_BACK, 8},
    {"Escape", {"Escape", "Escape", 0}, VK_ESCAPE, 27},
    {"Alt", {"AltLeft", "Alt", 0}, VK_MENU, 0},
    {"Shift", {"ShiftRight", "Shift", 0}, VK_SHIFT, 0},
    {"F10", {"F10", "F10", 0}, VK_F10, 0},
    {"Delete", {"Delete", "Delete", 0}, VK_DELETE, 0},
    {"a dead key", {"BracketLeft", "Dead", 0}, 0, 0},
    {"AltGraph itself", {"AltRight", "AltGraph", 0}, 0, 0},
    {"a key the old keyboard had not", {"AudioVolumeUp", "AudioVolumeUp", 0}, 0, 0},
};

// Both functions get the same event, and a mismatch does not stop the loop, so one run reports
// each failing row by its what text.
TEST(WebKeys, EachKeyEventGivesItsVirtualKeyAndCharacter) {
    for (const KeyCase& c : kCases) {
        EXPECT_EQ(platform::web_key_vk(c.key), c.vk) << c.what;
        EXPECT_EQ(platform::web_key_char(c.key), c.ch) << c.what;
    }
}

}  // namespace
