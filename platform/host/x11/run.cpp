/*
 * Opens the host, links the clipboard, runs the program and closes the link before checking
 * lost(), so a loss while closing also yields 1.
 */
#include "platform/host/x11/run.h"

#include "platform/host/x11/clipboard_link.h"
#include "platform/host/x11/x11_host.h"

namespace platform {

bool run_on_x11(ProgramEntry entry, int& code, std::string& error) {
    std::unique_ptr<X11Host> x11 = X11Host::open(error);
    if (!x11) return false;
    ClipboardLink clipboard(*x11);
    code = run_program(entry, *x11);
    clipboard.close();
    if (x11->lost()) code = 1;
    return true;
}

}  // namespace platform
