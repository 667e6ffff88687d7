// Start-up on the desktop: the host that the environment chooses.
#include <cstdio>
#include <cstdlib>

#include "platform/host/desktop/desktop_hosts.h"
#include "platform/host/start.h"

namespace platform {

int start_program(ProgramEntry entry) {
    std::vector<std::string> complaints;
    int code = run_on_desktop(entry, desktop_hosts(), [](const char* name) { return std::getenv(name); }, complaints);
    for (const std::string& line : complaints) std::fprintf(stderr, "%s\n", line.c_str());
    return code;
}

}  // namespace platform
