// The modal loop that dialog boxes and message boxes run: the owner is
// disabled while it runs, so input reaches only the modal window, and the
// quit request ends it and is left for the loops outside.
#include "platform/windows/internal.h"

namespace platform {

bool run_modal_loop(HWND owner, const std::function<bool()>& done, const std::function<bool(MSG&)>& filter) {
    bool owner_was_enabled = owner && IsWindowEnabled(owner);
    if (owner_was_enabled) EnableWindow(owner, FALSE);
    bool quit = false;
    while (!done()) {
        MSG m;
        if (!GetMessage(&m, nullptr, 0, 0)) {
            quit = true;
            break;
        }
        if (filter && filter(m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    if (owner_was_enabled && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
        activate_window(owner);
    }
    return !quit;
}

}  // namespace platform
