// A mouse for a headless compositor's seat: a virtual pointer device
// (wlroots' virtual-pointer protocol, which sway offers), driven by
// commands on the standard input, one a line, for as long as it runs:
//
//   pointer_device WIDTH HEIGHT
//     move X Y     the pointer to X, Y of the output layout, which is
//                  WIDTH x HEIGHT logical pixels
//     press        the left button goes down
//     release      and up
//
// After each command, once the compositor has taken it, it prints "done".
// A seat with no pointer device offers its clients no wl_pointer, and a
// cursor warped through sway's IPC while a button is held reaches the
// window only when the button is let go: a device of its own moves the
// pointer as a mouse would.
//
// The two interfaces are described here by hand: only the requests named
// above are ever sent.
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <linux/input-event-codes.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_message kPointerRequests[] = {
    {"motion", "uff", kNoTypes},       {"motion_absolute", "uuuuu", kNoTypes}, {"button", "uuu", kNoTypes},
    {"axis", "uuf", kNoTypes},         {"frame", "", kNoTypes},                {"axis_source", "u", kNoTypes},
    {"axis_stop", "uu", kNoTypes},     {"axis_discrete", "uufi", kNoTypes},    {"destroy", "", kNoTypes},
};
const wl_interface kPointer = {"zwlr_virtual_pointer_v1", 1, 9, kPointerRequests, 0, nullptr};
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kPointer};
const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", kCreateTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kManager = {"zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* g = static_cast<Globals*>(data);
    if (std::strcmp(interface, "wl_seat") == 0 && !g->seat)
        g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, kManager.name) == 0)
        g->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManager, 1));
}
void global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {global, global_remove};

// The requests of the pointer, by their numbers.
enum : uint32_t { kMotionAbsolute = 1, kButton = 2, kFrame = 4 };

uint32_t now_ms() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pointer_device WIDTH HEIGHT\n");
        return 2;
    }
    uint32_t width = uint32_t(std::atoi(argv[1])), height = uint32_t(std::atoi(argv[2]));
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "pointer_device: no Wayland compositor to connect to\n");
        return 1;
    }
    Globals g;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &g);
    wl_display_roundtrip(display);
    if (!g.seat || !g.manager) {
        std::fprintf(stderr, "pointer_device: the compositor offers no seat or no virtual pointers\n");
        return 1;
    }
    wl_proxy* pointer = wl_proxy_marshal_constructor(g.manager, 0, &kPointer, g.seat, nullptr);
    if (!pointer || wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "pointer_device: the compositor made no virtual pointer\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char line[128];
    while (std::fgets(line, sizeof line, stdin)) {
        int x = 0, y = 0;
        if (std::sscanf(line, "move %d %d", &x, &y) == 2) {
            wl_proxy_marshal(pointer, kMotionAbsolute, now_ms(), uint32_t(x), uint32_t(y), width, height);
        } else if (std::strncmp(line, "press", 5) == 0 || std::strncmp(line, "release", 7) == 0) {
            wl_proxy_marshal(pointer, kButton, now_ms(), uint32_t(BTN_LEFT), uint32_t(line[0] == 'p' ? 1 : 0));
        } else {
            std::fprintf(stderr, "pointer_device: no such command: %s", line);
            continue;
        }
        wl_proxy_marshal(pointer, kFrame);
        if (wl_display_roundtrip(display) < 0) break;
        std::printf("done\n");
        std::fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
