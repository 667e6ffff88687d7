// The compositor's outputs (screens): the size of each in device pixels and
// its integer scale, as wl_output announces them, and what follows from
// them for the program: how many device pixels each way a program pixel
// takes (the block), and the size of the program's screen.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// How program pixels meet the compositor's: every program pixel is a
// block x block square of device pixels, and the window's logical size is
// its size in program pixels times block / scale, where scale is the
// compositor's (in 120ths, as fractional-scale-v1 gives it).
struct PixelScale {
    int block = 1;
    int scale120 = 120;

    // For an integer scale: blocks of that size, one logical pixel a
    // program pixel.
    static PixelScale whole(int scale);
    // For a preferred fractional scale: blocks of the nearest whole number
    // of device pixels, halves up (1.25 gives 1, 1.5 and 1.75 give 2), so
    // that a buffer pixel is a device pixel and nothing is blurred.
    static PixelScale fractional(int scale120);

    bool integral() const { return scale120 == block * 120; }
    // The logical size that holds this many program pixels: at a
    // fractional scale a little more, so that the buffer the compositor
    // shows one to one (device_size) holds all of them, the rest of it
    // blank.
    int to_logical(int program) const;
    // The device pixels of a logical size, as the compositor rounds them.
    int device_size(int logical) const;
    // The program pixels a logical size holds whole.
    int to_program(int logical) const;
    // The program pixel a logical position falls in.
    int program_at(double logical) const;
    friend bool operator==(const PixelScale&, const PixelScale&) = default;
};

class Outputs;

struct Output {
    Outputs* owner = nullptr;
    wl_output* output = nullptr;
    uint32_t name = 0;       // the registry's name of the global
    int mode_width = 0, mode_height = 0;  // the current mode, in device pixels
    int scale = 1;           // the integer scale the compositor asks of buffers on it
    int transform = 0;       // odd: turned a quarter, so the mode's sides are swapped on the screen
    bool done = false;       // its first description is complete
    int width() const { return transform & 1 ? mode_height : mode_width; }
    int height() const { return transform & 1 ? mode_width : mode_height; }
};

class Outputs {
public:
    ~Outputs() { clear(); }
    // Lets go of every output (before the connection closes).
    void clear();

    // Takes an output the registry announced, and forgets one it withdrew.
    void add(wl_output* output, uint32_t name);
    bool remove(uint32_t name);

    const Output* find(const wl_output* output) const;
    // The output of the registry's name, or null where no output has it.
    const Output* named(uint32_t name) const;
    // The first output described, or null before any is.
    const Output* first() const;
    // The largest integer scale among the given outputs (all when none is
    // given); 1 with no outputs.
    int scale_of(const std::vector<wl_output*>& on) const;

    // Called whenever an output's description is complete, or one goes.
    std::function<void()> changed;

private:
    static void on_geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                            int32_t transform);
    static void on_mode(void*, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t);
    static void on_done(void*, wl_output*);
    static void on_scale(void*, wl_output*, int32_t factor);
    static const wl_output_listener kListener;

    std::vector<std::unique_ptr<Output>> outputs_;
};

}  // namespace platform
