// The edit fields' way to the clipboard: text copied and pasted as CF_TEXT.
//
// Until the desktop clipboard is wired in, the text is kept here, so that
// copy and paste work between the program's own fields.
#include "platform/dialogs/internal.h"

namespace platform {

namespace {

std::optional<std::string>& held_text() {
    static std::optional<std::string> text;
    return text;
}

}  // namespace

bool copy_text_to_clipboard(HWND, std::string_view text) {
    held_text() = std::string(text);
    return true;
}

std::optional<std::string> paste_text_from_clipboard(HWND) { return held_text(); }

}  // namespace platform
