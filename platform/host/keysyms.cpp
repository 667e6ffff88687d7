// Keysyms to virtual keys: letters and digits are their upper-case ASCII,
// the rest come from a table. X11 and xkbcommon number keysyms alike, so
// the names of xkbcommon's header serve both desktop hosts.
#include "platform/host/keysyms.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/messages/messages.h"

namespace platform {

namespace {

// Many keysyms may share one virtual key, but a keysym has a single row, as the search stops at
// the first match.
struct KeyMap {
    std::uint32_t sym;
    UINT vk;
};

// Win32's codes for the punctuation keys, named by what they type on a US layout. A code stands
// for the key, not the character, so both symbols on a key share it: kOemPlus is the key with =
// and +.
constexpr UINT kOemSemicolon = 0xBA, kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD, kOemPeriod = 0xBE,
               kOemSlash = 0xBF, kOemTilde = 0xC0, kOemOpen = 0xDB, kOemBackslash = 0xDC, kOemClose = 0xDD,
               kOemQuote = 0xDE;

// Left and right modifiers fold into one code, and Meta counts as Alt. Shift with Tab usually
// arrives as ISO_Left_Tab, which must still give VK_TAB. The keypad's navigation keysyms, sent
// while Num Lock is off, get the codes of the main navigation keys, and KP_Begin, the middle key,
// gets VK_CLEAR.
constexpr KeyMap kKeys[] = {
    {XKB_KEY_BackSpace, VK_BACK},       {XKB_KEY_Tab, VK_TAB},             {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_Clear, VK_CLEAR},          {XKB_KEY_Return, VK_RETURN},       {XKB_KEY_KP_Enter, VK_RETURN},
    {XKB_KEY_Shift_L, VK_SHIFT},        {XKB_KEY_Shift_R, VK_SHIFT},       {XKB_KEY_Control_L, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL},    {XKB_KEY_Alt_L, VK_MENU},          {XKB_KEY_Alt_R, VK_MENU},
    {XKB_KEY_Meta_L, VK_MENU},          {XKB_KEY_Meta_R, VK_MENU},         {XKB_KEY_Pause, VK_PAUSE},
    {XKB_KEY_Caps_Lock, VK_CAPITAL},    {XKB_KEY_Escape, VK_ESCAPE},       {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_Prior, VK_PRIOR},          {XKB_KEY_Next, VK_NEXT},           {XKB_KEY_End, VK_END},
    {XKB_KEY_Home, VK_HOME},            {XKB_KEY_Left, VK_LEFT},           {XKB_KEY_Up, VK_UP},
    {XKB_KEY_Right, VK_RIGHT},          {XKB_KEY_Down, VK_DOWN},           {XKB_KEY_Select, VK_SELECT},
    {XKB_KEY_Print, VK_PRINT},          {XKB_KEY_Insert, VK_INSERT},       {XKB_KEY_Delete, VK_DELETE},
    {XKB_KEY_Help, VK_HELP},            {XKB_KEY_KP_Multiply, VK_MULTIPLY}, {XKB_KEY_KP_Add, VK_ADD},
    {XKB_KEY_KP_Separator, VK_SEPARATOR}, {XKB_KEY_KP_Subtract, VK_SUBTRACT}, {XKB_KEY_KP_Decimal, VK_DECIMAL},
    {XKB_KEY_KP_Divide, VK_DIVIDE},     {XKB_KEY_Num_Lock, VK_NUMLOCK},    {XKB_KEY_KP_Home, VK_HOME},
    {XKB_KEY_KP_End, VK_END},           {XKB_KEY_KP_Prior, VK_PRIOR},      {XKB_KEY_KP_Next, VK_NEXT},
    {XKB_KEY_KP_Left, VK_LEFT},         {XKB_KEY_KP_Right, VK_RIGHT},      {XKB_KEY_KP_Up, VK_UP},
    {XKB_KEY_KP_Down, VK_DOWN},         {XKB_KEY_KP_Insert, VK_INSERT},    {XKB_KEY_KP_Delete, VK_DELETE},
    {XKB_KEY_KP_Begin, VK_CLEAR},       {XKB_KEY_semicolon, kOemSemicolon}, {XKB_KEY_colon, kOemSemicolon},
    {XKB_KEY_equal, kOemPlus},          {XKB_KEY_plus, kOemPlus},          {XKB_KEY_comma, kOemComma},
    {XKB_KEY_less, kOemComma},          {XKB_KEY_minus, kOemMinus},        {XKB_KEY_underscore, kOemMinus},
    {XKB_KEY_period, kOemPeriod},       {XKB_KEY_greater, kOemPeriod},     {XKB_KEY_slash, kOemSlash},
    {XKB_KEY_question, kOemSlash},      {XKB_KEY_grave, kOemTilde},        {XKB_KEY_asciitilde, kOemTilde},
    {XKB_KEY_bracketleft, kOemOpen},    {XKB_KEY_braceleft, kOemOpen},     {XKB_KEY_backslash, kOemBackslash},
    {XKB_KEY_bar, kOemBackslash},       {XKB_KEY_bracketright, kOemClose}, {XKB_KEY_braceright, kOemClose},
    {XKB_KEY_apostrophe, kOemQuote},    {XKB_KEY_quotedbl, kOemQuote},
};

}  // namespace

UINT keysym_vk(std::uint32_t sym) {
    // Both numberings run without gaps here, so the offset carries over: XKB_KEY_c is 2 past
    // XKB_KEY_a and gives 'A' + 2, which is 'C'. The two cases of a letter give the same key, so
    // the result does not tell whether Shift was down.
    if (sym >= XKB_KEY_a && sym <= XKB_KEY_z) return static_cast<UINT>('A' + (sym - XKB_KEY_a));
    if (sym >= XKB_KEY_A && sym <= XKB_KEY_Z) return static_cast<UINT>('A' + (sym - XKB_KEY_A));
    if (sym >= XKB_KEY_0 && sym <= XKB_KEY_9) return static_cast<UINT>('0' + (sym - XKB_KEY_0));
    // With Num Lock on, the keypad's 7 is KP_7 and gives VK_NUMPAD0 + 7; with it off, the key is
    // KP_Home and the table gives VK_HOME.
    if (sym >= XKB_KEY_KP_0 && sym <= XKB_KEY_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (sym - XKB_KEY_KP_0));
    if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F12) return static_cast<UINT>(VK_F1 + (sym - XKB_KEY_F1));
    // F13, for one, is past the range above and has no row, so it ends as 0.
    for (const KeyMap& k : kKeys)
        if (k.sym == sym) return k.vk;
    return 0;
}

}  // namespace platform
