// For now a message box is recorded, not shown: tests read what was said.
#include "platform/dialogs/messagebox.h"

#include "platform/dialogs/messagebox_log.h"

namespace platform {

std::vector<ShownMessage>& shown_messages() {
    static std::vector<ShownMessage> log;
    return log;
}

}  // namespace platform

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    platform::shown_messages().push_back({owner, text ? text : "", caption ? caption : "", type});
    return IDOK;
}
