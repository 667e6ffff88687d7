// The program on the Wayland host alone.
#include <cstdio>

#include "platform/host/wayland/run.h"
#include "resources/menu.h"
#include "window/vorn.h"

int main() {
    AddMenuResources();
    int code = 0;
    std::string error;
    if (!platform::run_on_wayland(WINMAIN, code, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return code;
}
