#include "platform/host/host.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

Host*& current() {
    static Host* h = nullptr;
    return h;
}

}  // namespace

Host& host() {
    if (!current()) {
        std::fprintf(stderr,
                     "vorn: the platform was used without a host; a program is started through run_program, "
                     "and code under test sets a host of its own first\n");
        std::abort();
    }
    return *current();
}

bool has_host() { return current() != nullptr; }

Host* set_host(Host* next) {
    Host* before = current();
    current() = next;
    return before;
}

}  // namespace platform
