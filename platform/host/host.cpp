#include "platform/host/host.h"

#include "platform/host/headless/headless_host.h"

namespace platform {

namespace {

std::unique_ptr<Host>& current() {
    static std::unique_ptr<Host> h;
    return h;
}

}  // namespace

Host& host() {
    if (!current()) current() = std::make_unique<HeadlessHost>();
    return *current();
}

void set_host(std::unique_ptr<Host> next) { current() = std::move(next); }

bool has_host() { return current() != nullptr; }

}  // namespace platform
