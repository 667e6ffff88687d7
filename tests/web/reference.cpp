// The pictures the browser tests compare the page with, made natively:
//
//   web_reference picture OUT W H LIMIT LEFT TOP RIGHT BOTTOM SCHEME
//       the engine's picture of a view at W x H (escape-time function, row 0
//       at the bottom) in the colours of a scheme: default, purplegreen,
//       rainbow, grey or zebra, as a PPM; or, for the scheme "indices", its
//       colour indices as a PGM.
//   web_reference screen OUT W H [STEP...]
//       the program itself on the headless host with a W x H screen, its
//       main window filling the screen as on the page (caption and frame
//       beyond the edges), after the steps, as a PPM of the whole screen;
//       and beside it, in OUT.windows, a line for each other window shown
//       then, bottom to top: "dialog" or "popup" and its frame on the
//       screen, left top right bottom.
//
// A step runs each time the program waits for input, as the tests' steps
// do; the browser tests run the same steps in the page (lib.js):
//   alt+X            Alt and the letter X
//   key:NAME         a key: tab, enter, esc, or one letter or digit
//   type:TEXT        typing TEXT
//   drag:X1,Y1,X2,Y2 the left button from one screen point to another
//   click:X,Y        a left click
//
// Exits 0 with the file written; 2, with the reason on stderr, on bad
// arguments or when the file cannot be written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "colour/schemes.h"
#include "engine/escape.h"
#include "image/dib.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/run.h"
#include "resources/menu.h"
#include "window/vorn.h"

namespace {

// The windows shown besides the main one, as the screen mode writes them.
bool write_windows(const std::string& path, const platform::HeadlessHost& host) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    for (HWND hwnd : host.stacking()) {
        const platform::HostWindow* w = host.window(hwnd);
        if (!w || !w->visible || w->kind == platform::HostWindow::Kind::Main) continue;
        const platform::Rect& r = w->frame;
        std::fprintf(f, "%s %d %d %d %d\n", w->kind == platform::HostWindow::Kind::Dialog ? "dialog" : "popup", r.left,
                     r.top, r.right, r.bottom);
    }
    return std::fclose(f) == 0;
}

bool write_pnm(const std::string& path, const char* magic, int width, int height, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "%s\n%d %d\n255\n", magic, width, height);
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

struct Scheme {
    const char* name;
    void (*make)(HANDLE);
};
constexpr Scheme kSchemes[] = {
    {"default", DefaultPalette}, {"purplegreen", PurpleGreenPalette}, {"rainbow", RainbowPalette},
    {"grey", GreyPalette},       {"zebra", ZebraPalette},
};

// The scheme's colour table, as the program's own picture gets it.
bool scheme_colours(const Scheme& scheme, RGBQUAD (&table)[256]) {
    platform::HeadlessHost screen(64, 64);
    platform::Host* before = platform::set_host(&screen);
    HANDLE dib = CreateDIB(4, 4);
    bool ok = false;
    if (dib) {
        scheme.make(dib);
        if (const auto* bytes = static_cast<const uint8_t*>(GlobalLock(dib))) {
            std::memcpy(table, bytes + DIB_HEADER_SIZE, sizeof table);
            GlobalUnlock(dib);
            ok = true;
        }
        GlobalFree(dib);
    }
    platform::set_host(before);
    return ok;
}

int picture(const std::string& out, char** a) {
    int width = std::atoi(a[0]), height = std::atoi(a[1]), limit = std::atoi(a[2]);
    MANDELVIEW view{std::atof(a[3]), std::atof(a[4]), std::atof(a[5]), std::atof(a[6])};
    std::string scheme = a[7];
    if (width < 1 || height < 1 || width > 8192 || height > 8192 || limit < 1 || limit > 65535) {
        std::fprintf(stderr, "web_reference: a size of 1 to 8192 and a limit of 1 to 65535, please\n");
        return 2;
    }
    std::vector<uint8_t> indices(size_t(width) * size_t(height));
    for (int top = 0; top < height; ++top)
        for (int x = 0; x < width; ++x)
            indices[size_t(top) * size_t(width) + size_t(x)] =
                MandelPixel(int16_t(x), int16_t(height - 1 - top), &view, int16_t(width), int16_t(height),
                            uint16_t(limit));
    if (scheme == "indices") return write_pnm(out, "P5", width, height, indices) ? 0 : 2;
    for (const Scheme& s : kSchemes) {
        if (scheme != s.name) continue;
        RGBQUAD table[256];
        if (!scheme_colours(s, table)) {
            std::fprintf(stderr, "web_reference: cannot make the %s colours\n", s.name);
            return 2;
        }
        std::vector<uint8_t> rgb;
        rgb.reserve(indices.size() * 3);
        for (uint8_t i : indices) rgb.insert(rgb.end(), {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue});
        return write_pnm(out, "P6", width, height, rgb) ? 0 : 2;
    }
    std::fprintf(stderr, "web_reference: no scheme called %s\n", scheme.c_str());
    return 2;
}

UINT key_of(const std::string& name) {
    if (name == "tab") return VK_TAB;
    if (name == "enter") return VK_RETURN;
    if (name == "esc") return VK_ESCAPE;
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return UINT(std::toupper(static_cast<unsigned char>(name[0])));
    return 0;
}

// One step of the script as input into the host; false when it is not one.
bool queue_step(platform::HeadlessHost& host, const std::string& step) {
    size_t colon = step.find(':');
    std::string verb = step.substr(0, colon), arg = colon == std::string::npos ? "" : step.substr(colon + 1);
    int p[4] = {};
    if (verb.rfind("alt+", 0) == 0 && verb.size() == 5) {
        host.press_with_alt(key_of(verb.substr(4)));
    } else if (verb == "key" && key_of(arg)) {
        host.press(key_of(arg));
    } else if (verb == "type") {
        host.type(arg);
    } else if (verb == "drag" && std::sscanf(arg.c_str(), "%d,%d,%d,%d", &p[0], &p[1], &p[2], &p[3]) == 4) {
        host.mouse_move(p[0], p[1]);
        host.mouse_down(p[0], p[1]);
        host.mouse_move((p[0] + p[2]) / 2, (p[1] + p[3]) / 2);
        host.mouse_move(p[2], p[3]);
        host.mouse_up(p[2], p[3]);
    } else if (verb == "click" && std::sscanf(arg.c_str(), "%d,%d", &p[0], &p[1]) == 2) {
        host.click(p[0], p[1]);
    } else {
        return false;
    }
    return true;
}

int screen(const std::string& out, int argc, char** a) {
    int width = std::atoi(a[0]), height = std::atoi(a[1]);
    if (width < 64 || height < 64 || width > 8192 || height > 8192) {
        std::fprintf(stderr, "web_reference: a screen of 64 to 8192 pixels a side, please\n");
        return 2;
    }
    std::vector<std::string> steps(a + 2, a + argc);
    platform::HeadlessHost host(width, height);
    size_t next = 0;
    bool filled = false, shot = false, closed = false, bad = false;
    host.on_idle = [&] {
        HWND main = FindWindow("VornProg", nullptr);
        if (!filled && main) {
            // What the page does with the main window: its menu bar and
            // client area fill the screen.
            filled = true;
            const platform::HostWindow* w = host.window(main);
            const platform::Edges& f = w->wm_frame;
            host.move(main, -f.left, -f.top);
            host.resize(main, width + f.left + f.right, height + f.top + f.bottom);
            return true;
        }
        if (next < steps.size()) {
            if (!queue_step(host, steps[next])) {
                std::fprintf(stderr, "web_reference: no step %s\n", steps[next].c_str());
                bad = true;
                next = steps.size();
            }
            ++next;
            return true;
        }
        if (!shot) {
            shot = true;
            std::vector<uint8_t> rgb = host.screen_rgb();
            if (!bad && (!write_pnm(out, "P6", width, height, rgb) || !write_windows(out + ".windows", host))) {
                std::fprintf(stderr, "web_reference: cannot write %s\n", out.c_str());
                bad = true;
            }
        }
        if (!closed && IsWindow(main)) {
            closed = true;
            host.press_with_alt('F');
            host.press('X');
            return true;
        }
        return false;
    };
    AddMenuResources();
    platform::run_program(WINMAIN, host);
    return bad ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "picture" && argc == 11) return picture(argv[2], argv + 3);
    if (mode == "screen" && argc >= 5) return screen(argv[2], argc - 3, argv + 3);
    std::fprintf(stderr,
                 "usage: web_reference picture OUT W H LIMIT LEFT TOP RIGHT BOTTOM SCHEME\n"
                 "       web_reference screen OUT W H [STEP...]\n");
    return 2;
}
