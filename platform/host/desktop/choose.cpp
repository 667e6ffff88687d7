// The rules by which the desktop's start-up chooses a host.
#include "platform/host/desktop/desktop_hosts.h"

#include <string>

namespace platform {

namespace {

// A variable set to an empty string counts as not set.
bool is_set(const char* value) { return value && *value; }

// "A", "A or B", "A, B or C".
std::string one_of(std::span<const DesktopHost> hosts, std::string_view DesktopHost::*field) {
    std::string out;
    for (size_t i = 0; i < hosts.size(); ++i) {
        if (i > 0) out += i + 1 == hosts.size() ? " or " : ", ";
        out += hosts[i].*field;
    }
    return out;
}

// "DISPLAY is not set", "neither WAYLAND_DISPLAY nor DISPLAY is set".
std::string no_display(std::span<const DesktopHost> hosts) {
    std::string which;
    if (hosts.size() == 1)
        which = std::string(hosts[0].variable) + " is not set";
    else if (hosts.size() == 2)
        which = "neither " + std::string(hosts[0].variable) + " nor " + std::string(hosts[1].variable) + " is set";
    else
        which = "none of " + one_of(hosts, &DesktopHost::variable) + " is set";
    return "vorn: no display to open: " + which + " (run it in a desktop session)";
}

}  // namespace

// Returns the exit code of the first host whose run succeeds, or 1 with the reasons added to
// complaints. A host named in VORN_HOST is the only one tried, whether or not its display variable
// is set, and its failure does not fall back to another.
int run_on_desktop(ProgramEntry entry, std::span<const DesktopHost> hosts, const Environment& environment,
                   std::vector<std::string>& complaints) {
    int code = 1;
    std::string error;
    if (const char* forced = environment("VORN_HOST"); is_set(forced)) {
        for (const DesktopHost& h : hosts) {
            if (h.name != forced) continue;
            if (h.run(entry, code, error)) return code;
            complaints.push_back(error);
            return 1;
        }
        complaints.push_back("vorn: VORN_HOST is \"" + std::string(forced) + "\", which names no host of this program (" +
                             one_of(hosts, &DesktopHost::name) + ")");
        return 1;
    }
    std::vector<std::string> failures;
    // The order of hosts is the order of preference. Failures are held back and dropped if a later
    // host runs.
    for (const DesktopHost& h : hosts) {
        // The name is a string_view, which need not end in a zero, so a temporary string supplies
        // one for the call.
        if (!is_set(environment(std::string(h.variable).c_str()))) continue;
        // Keeps one host's message from being reported again for the next.
        error.clear();
        if (h.run(entry, code, error)) return code;
        failures.push_back(error);
    }
    // Each host tried and failed has added an entry, so an empty list means that no display
    // variable was set.
    if (failures.empty()) failures.push_back(no_display(hosts));
    complaints.insert(complaints.end(), failures.begin(), failures.end());
    return 1;
}

}  // namespace platform
