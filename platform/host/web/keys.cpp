// Key events of the page to virtual keys: letters and digits are their
// upper-case ASCII; named keys, the keypad and the punctuation keys come
// from tables.
#include "platform/host/web/keys.h"

#include "platform/messages/messages.h"

namespace platform {

namespace {

struct NamedKey {
    std::string_view name;
    UINT vk;
};

// By KeyboardEvent.key.
constexpr NamedKey kNamed[] = {
    {"Backspace", VK_BACK},   {"Tab", VK_TAB},           {"Clear", VK_CLEAR},       {"Enter", VK_RETURN},
    {"Shift", VK_SHIFT},      {"Control", VK_CONTROL},   {"Alt", VK_MENU},          {"Pause", VK_PAUSE},
    {"CapsLock", VK_CAPITAL}, {"Escape", VK_ESCAPE},     {"PageUp", VK_PRIOR},      {"PageDown", VK_NEXT},
    {"End", VK_END},          {"Home", VK_HOME},         {"ArrowLeft", VK_LEFT},    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT}, {"ArrowDown", VK_DOWN},    {"Select", VK_SELECT},     {"Print", VK_PRINT},
    {"Insert", VK_INSERT},    {"Delete", VK_DELETE},     {"Help", VK_HELP},         {"NumLock", VK_NUMLOCK},
    {"F1", VK_F1},            {"F2", VK_F1 + 1},         {"F3", VK_F1 + 2},         {"F4", VK_F1 + 3},
    {"F5", VK_F1 + 4},        {"F6", VK_F1 + 5},         {"F7", VK_F1 + 6},         {"F8", VK_F1 + 7},
    {"F9", VK_F1 + 8},        {"F10", VK_F1 + 9},        {"F11", VK_F1 + 10},       {"F12", VK_F1 + 11},
};

constexpr UINT kOemSemicolon = 0xBA, kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD, kOemPeriod = 0xBE,
               kOemSlash = 0xBF, kOemTilde = 0xC0, kOemOpen = 0xDB, kOemBackslash = 0xDC, kOemClose = 0xDD,
               kOemQuote = 0xDE, kOem102 = 0xE2;

// By KeyboardEvent.code, for keys whose `key` is a character.
constexpr NamedKey kPlaces[] = {
    {"Space", VK_SPACE},          {"Semicolon", kOemSemicolon}, {"Equal", kOemPlus},
    {"Comma", kOemComma},         {"Minus", kOemMinus},         {"Period", kOemPeriod},
    {"Slash", kOemSlash},         {"Backquote", kOemTilde},     {"BracketLeft", kOemOpen},
    {"Backslash", kOemBackslash}, {"BracketRight", kOemClose},  {"Quote", kOemQuote},
    {"IntlBackslash", kOem102},   {"NumpadMultiply", VK_MULTIPLY}, {"NumpadAdd", VK_ADD},
    {"NumpadComma", VK_SEPARATOR}, {"NumpadSubtract", VK_SUBTRACT}, {"NumpadDecimal", VK_DECIMAL},
    {"NumpadDivide", VK_DIVIDE},  {"NumpadEnter", VK_RETURN},
};

UINT lookup(const NamedKey* table, size_t n, std::string_view name) {
    for (size_t i = 0; i < n; ++i)
        if (table[i].name == name) return table[i].vk;
    return 0;
}

bool is_letter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(uint32_t c) { return c >= '0' && c <= '9'; }

// "KeyF" gives 'F', "Digit1" gives '1', "Numpad1" gives 1; 0 for other codes.
UINT place_of_letter_or_digit(std::string_view code, bool& numpad) {
    numpad = false;
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') return UINT(code[3]);
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && is_digit(uint32_t(code[5]))) return UINT(code[5]);
    if (code.size() == 7 && code.substr(0, 6) == "Numpad" && is_digit(uint32_t(code[6]))) {
        numpad = true;
        return UINT(code[6]);
    }
    return 0;
}

}  // namespace

UINT web_key_vk(const WebKey& key) {
    if (!key.name.empty()) {
        // The keypad's keys without Num Lock are named for what they do.
        if (UINT vk = lookup(kNamed, std::size(kNamed), key.name)) return vk;
        if (key.code == "NumpadEnter") return VK_RETURN;
        return 0;  // a dead key, AltGraph, an input method's key, or one the old keyboard had not
    }
    bool numpad = false;
    UINT place = place_of_letter_or_digit(key.code, numpad);
    if (numpad) return VK_NUMPAD0 + (place - '0');
    if (is_letter(key.ch)) return key.ch & ~0x20u;  // upper case
    if (is_digit(key.ch)) return key.ch;
    if (place) return place;
    return lookup(kPlaces, std::size(kPlaces), key.code);
}

uint32_t web_key_char(const WebKey& key) {
    if (!key.name.empty()) {
        if (key.name == "Enter") return '\r';
        if (key.name == "Tab") return '\t';
        if (key.name == "Backspace") return 8;
        if (key.name == "Escape") return 27;
        return 0;
    }
    if (key.ctrl && !key.alt) return is_letter(key.ch) ? (key.ch & 0x1F) : 0;
    if (key.alt && !key.ctrl && key.ch > 0x7F) {
        // Mnemonics are Latin letters: Alt with a letter key of another
        // script types the key's Latin letter.
        UINT vk = web_key_vk(key);
        if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 'a';
    }
    return key.ch;
}

}  // namespace platform
