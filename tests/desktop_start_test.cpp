// The desktop's start-up: which host the environment chooses, and the one
// line the program says when it can have none. The hosts of the table are
// stand-ins that connect or not as each case says.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/host/desktop/desktop_hosts.h"

namespace {

using platform::DesktopHost;

std::map<std::string, std::string> g_env;  // the environment of the case
std::vector<std::string> g_tried;          // the hosts that were asked to connect, in order
std::string g_refuses;                     // the host whose display answers no more

// A host that connects when its variable names a display that answers,
// and runs the program to the exit code 7.
template <const char* Name, const char* Variable>
bool StandIn(platform::ProgramEntry, int& code, std::string& error) {
    g_tried.push_back(Name);
    if (!g_env.count(Variable) || g_env[Variable].empty() || g_refuses == Name) {
        error = std::string("vorn: ") + Name + " cannot connect";
        return false;
    }
    code = 7;
    return true;
}

constexpr char kWayland[] = "wayland", kWaylandDisplay[] = "WAYLAND_DISPLAY";
constexpr char kX11[] = "x11", kDisplay[] = "DISPLAY";
constexpr DesktopHost kHosts[] = {
    {kWayland, kWaylandDisplay, StandIn<kWayland, kWaylandDisplay>},
    {kX11, kDisplay, StandIn<kX11, kDisplay>},
};

struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    const char* refuses;            // the host that cannot connect, "" for none
    std::vector<std::string> tried;
    int code;
    std::vector<std::string> said;  // each line of the complaint holds all these words
};

TEST(DesktopStart, TheEnvironmentChoosesTheHost) {
    const Case cases[] = {
        {"neither variable", {}, "", {}, 1, {"WAYLAND_DISPLAY", " DISPLAY "}},
        {"both empty", {{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ""}}, "", {}, 1, {"WAYLAND_DISPLAY", " DISPLAY "}},
        {"DISPLAY alone", {{"DISPLAY", ":0"}}, "", {"x11"}, 7, {}},
        {"both: Wayland first", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, "", {"wayland"}, 7, {}},
        {"Wayland refuses: X11, without a word", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, "wayland",
         {"wayland", "x11"}, 7, {}},
        {"Wayland alone, refusing", {{"WAYLAND_DISPLAY", "wayland-0"}}, "wayland", {"wayland"}, 1,
         {"wayland cannot connect"}},
        {"VORN_HOST=x11 with no DISPLAY", {{"VORN_HOST", "x11"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "", {"x11"}, 1,
         {"x11 cannot connect"}},
        {"VORN_HOST=x11 over Wayland", {{"VORN_HOST", "x11"}, {"WAYLAND_DISPLAY", "w"}, {"DISPLAY", ":0"}}, "", {"x11"},
         7, {}},
        {"VORN_HOST=wayland refusing: no X11", {{"VORN_HOST", "wayland"}, {"WAYLAND_DISPLAY", "w"}, {"DISPLAY", ":0"}},
         "wayland", {"wayland"}, 1, {"wayland cannot connect"}},
        {"VORN_HOST=bogus", {{"VORN_HOST", "bogus"}, {"DISPLAY", ":0"}}, "", {}, 1, {"VORN_HOST", "bogus", "wayland or x11"}},
        {"VORN_HOST empty is unset", {{"VORN_HOST", ""}, {"DISPLAY", ":0"}}, "", {"x11"}, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_env = c.env;
        g_refuses = c.refuses;
        g_tried.clear();
        std::vector<std::string> complaints;
        auto env = [](const char* name) { return g_env.count(name) ? g_env[name].c_str() : nullptr; };
        EXPECT_EQ(platform::run_on_desktop(nullptr, kHosts, env, complaints), c.code);
        EXPECT_EQ(g_tried, c.tried);
        if (c.said.empty()) {
            EXPECT_TRUE(complaints.empty());
            continue;
        }
        ASSERT_EQ(complaints.size(), 1u) << "one line";
        EXPECT_EQ(complaints[0].find('\n'), std::string::npos);
        for (const std::string& word : c.said) EXPECT_NE(complaints[0].find(word), std::string::npos) << word;
    }
}

TEST(DesktopStart, TheDesktopHasAnX11RowNamedByDisplay) {
    bool x11 = false;
    for (const DesktopHost& h : platform::desktop_hosts()) x11 = x11 || (h.name == "x11" && h.variable == "DISPLAY");
    EXPECT_TRUE(x11);
}

}  // namespace
