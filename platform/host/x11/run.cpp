/*
 * Ties the display, the clipboard link and the program together; the link is built after the host
 * and destroyed before it, because it uses it.
 */
#include "platform/host/x11/run.h"

#include <cstdio>

#include "platform/host/x11/clipboard_link.h"
#include "platform/host/x11/x11_host.h"

namespace platform {

int run_on_x11(ProgramEntry entry) {
    std::string error;
    std::unique_ptr<X11Host> x11 = X11Host::open(error);
    if (!x11) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    ClipboardLink clipboard(*x11);
    int code = run_program(entry, *x11);
    clipboard.close();
    return x11->lost() ? 1 : code;
}

}  // namespace platform
