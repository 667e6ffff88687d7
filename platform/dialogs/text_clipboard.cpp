// The edit fields' way to the clipboard: text copied and pasted as CF_TEXT,
// a global memory block holding the text and a terminating zero.
#include <cstring>

#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/host.h"
#include "platform/dialogs/internal.h"
#include "platform/memory/memory.h"

namespace platform {

bool copy_text_to_clipboard(HWND owner, std::string_view text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block) return false;
    char* p = static_cast<char*>(GlobalLock(block));
    if (!p) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = 0;
    GlobalUnlock(block);
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return false;
    }
    bool ok = EmptyClipboard() && SetClipboardData(CF_TEXT, block);
    if (!ok) GlobalFree(block);  // the clipboard took nothing
    CloseClipboard();
    return ok;
}

// Another program's text, where the desktop gives it only when asked, is
// fetched first and pasted as if that program had put it on the clipboard.
std::optional<std::string> paste_text_from_clipboard(HWND owner) {
    take_desktop_text();
    if (!OpenClipboard(owner)) return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(block))) {
            size_t size = GlobalSize(block);
            text = std::string(p, strnlen(p, size));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace platform
