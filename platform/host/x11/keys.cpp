// Keysyms to virtual keys: letters and digits are their upper-case ASCII,
// the rest come from a table.
#include "platform/host/x11/keys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "platform/messages/messages.h"

namespace platform {

namespace {

struct KeyMap {
    KeySym sym;
    UINT vk;
};

// Codes of the punctuation keys. The unshifted and the shifted character of a US key share one
// code, so semicolon and colon both give kOemSemicolon.
constexpr UINT kOemSemicolon = 0xBA, kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD, kOemPeriod = 0xBE,
               kOemSlash = 0xBF, kOemTilde = 0xC0, kOemOpen = 0xDB, kOemBackslash = 0xDC, kOemClose = 0xDD,
               kOemQuote = 0xDE;

// Several keysyms may lead to one virtual key: left and right modifiers are merged, and the
// keypad's navigation keysyms, sent while Num Lock is off, give the same codes as the main
// navigation keys. Letters, digits and F1 to F12 are absent because keysym_vk computes them before
// it looks here.
constexpr KeyMap kKeys[] = {
    {XK_BackSpace, VK_BACK},     {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},
    {XK_Clear, VK_CLEAR},        {XK_Return, VK_RETURN},     {XK_KP_Enter, VK_RETURN},
    {XK_Shift_L, VK_SHIFT},      {XK_Shift_R, VK_SHIFT},     {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},  {XK_Alt_L, VK_MENU},        {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},        {XK_Meta_R, VK_MENU},       {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},  {XK_Escape, VK_ESCAPE},     {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},        {XK_Next, VK_NEXT},         {XK_End, VK_END},
    {XK_Home, VK_HOME},          {XK_Left, VK_LEFT},         {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},        {XK_Down, VK_DOWN},         {XK_Select, VK_SELECT},
    {XK_Print, VK_PRINT},        {XK_Insert, VK_INSERT},     {XK_Delete, VK_DELETE},
    {XK_Help, VK_HELP},          {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD},
    {XK_KP_Separator, VK_SEPARATOR}, {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},   {XK_Num_Lock, VK_NUMLOCK},  {XK_KP_Home, VK_HOME},
    {XK_KP_End, VK_END},         {XK_KP_Prior, VK_PRIOR},    {XK_KP_Next, VK_NEXT},
    {XK_KP_Left, VK_LEFT},       {XK_KP_Right, VK_RIGHT},    {XK_KP_Up, VK_UP},
    {XK_KP_Down, VK_DOWN},       {XK_KP_Insert, VK_INSERT},  {XK_KP_Delete, VK_DELETE},
    {XK_KP_Begin, VK_CLEAR},     {XK_semicolon, kOemSemicolon}, {XK_colon, kOemSemicolon},
    {XK_equal, kOemPlus},        {XK_plus, kOemPlus},        {XK_comma, kOemComma},
    {XK_less, kOemComma},        {XK_minus, kOemMinus},      {XK_underscore, kOemMinus},
    {XK_period, kOemPeriod},     {XK_greater, kOemPeriod},   {XK_slash, kOemSlash},
    {XK_question, kOemSlash},    {XK_grave, kOemTilde},      {XK_asciitilde, kOemTilde},
    {XK_bracketleft, kOemOpen},  {XK_braceleft, kOemOpen},   {XK_backslash, kOemBackslash},
    {XK_bar, kOemBackslash},     {XK_bracketright, kOemClose}, {XK_braceright, kOemClose},
    {XK_apostrophe, kOemQuote},  {XK_quotedbl, kOemQuote},
};

}  // namespace

// Relies on each of these keysym ranges being contiguous, as the virtual keys are, so an offset
// carries over: XK_c is 2 past XK_a and gives 'C', XK_F5 is 4 past XK_F1 and gives VK_F1 + 4.
UINT keysym_vk(KeySym sym) {
    if (sym >= XK_a && sym <= XK_z) return static_cast<UINT>('A' + (sym - XK_a));
    if (sym >= XK_A && sym <= XK_Z) return static_cast<UINT>('A' + (sym - XK_A));
    if (sym >= XK_0 && sym <= XK_9) return static_cast<UINT>('0' + (sym - XK_0));
    if (sym >= XK_KP_0 && sym <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (sym - XK_KP_0));
    if (sym >= XK_F1 && sym <= XK_F12) return static_cast<UINT>(VK_F1 + (sym - XK_F1));
    // A linear search in which the first match wins, so a keysym should be listed once.
    for (const KeyMap& k : kKeys)
        if (k.sym == sym) return k.vk;
    // Zero is what lets key_event_vk move on to its next attempt.
    return 0;
}

// Tries sources in order and takes the first that names a key. Keypad digits must come first: the
// unshifted keysym of keypad 7 is usually XK_KP_Home, which would turn a typed 7 into VK_HOME.
UINT key_event_vk(::Display* display, const XKeyEvent& event, KeySym sym) {
    // The keypad's digits stand for themselves while Num Lock is on.
    if (sym >= XK_KP_0 && sym <= XK_KP_9) return keysym_vk(sym);
    // The key's own keysym, without Shift or AltGr, in the active layout
    // and then in the others.
    auto code = static_cast<KeyCode>(event.keycode);
    // The active layout is encoded in the event's state bits, so it is the one in force when the
    // key was pressed, even if the user has switched since.
    int active = XkbGroupForCoreState(event.state);
    // Level 0 is the key without modifiers. Shift+1 on a US layout arrives as an exclamation mark,
    // which has no entry, but level 0 gives XK_1 and so '1'.
    if (UINT vk = keysym_vk(XkbKeycodeToKeysym(display, code, active, 0))) return vk;
    // XKB allows at most four layouts. On a Cyrillic layout the F key gives a Cyrillic letter,
    // which maps to 0; a Latin layout among the four then gives 'F'. The lowest-numbered layout
    // that names a key wins.
    for (int group = 0; group < 4; ++group)
        if (UINT vk = keysym_vk(XkbKeycodeToKeysym(display, code, group, 0))) return vk;
    // Last resort: the keysym the caller looked up, with modifiers applied, for a key whose
    // unshifted keysyms all map to nothing.
    return keysym_vk(sym);
}

}  // namespace platform
