// What the web host and the page's thread share: the page's input events,
// in a ring in the memory both threads see, and the screen's pixels (the
// frame), which the page copies onto its canvas at each animation frame.
//
// The program runs on a thread of its own and blocks as on the desktop; the
// page's thread never blocks. The page writes events and wakes the program
// (Atomics.notify on the count of events written); the program waits on
// that count with a timeout. When the ring is full the page keeps its
// events until the program has read some, so none is ever lost. The
// program composes the screen into the frame in place under a lock, adds
// what changed to the changed area and bumps a version; the page, at each
// animation frame, takes the lock only if it is free, copies the changed
// area, clears it, lets go and wakes the program should it wait for it
// (Atomics.notify on the lock).
//
// The layout, in 32-bit words from the link's address, which the page's
// shell (page/shell.js) mirrors:
//
//      0  events written (by the page)      8..11  the changed area: left, top, right, bottom
//      1  events read (by the program)         12  address of the RGBA pixels
//      2  capacity of the ring                 13  the page's screen width, in program pixels
//      3  (unused)                             14  the page's screen height
//      4  frame lock (1 while held)            15  1 while the program waits for input
//      5  frame version                   16...  the ring: capacity events of 16 words
//      6  frame width
//      7  frame height
//
// An event: kind, x, y, button (mouse; for a key the page's repeat flag,
// which the program does not need: a press of a key already down is a
// repeat), character, modifier bits, then KeyboardEvent.code in 20 bytes
// and KeyboardEvent.key, when it names a key, in 20 bytes, each ASCII and
// zero-padded; a piece of pasted text has up to 40 bytes of UTF-8 there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/surface.h"

namespace platform {

enum class PageEventKind : int32_t {
    None = 0,
    MouseMove = 1,  // x, y on the screen
    MouseDown = 2,  // and button: 0 left, 1 middle, 2 right, as the DOM numbers them
    MouseUp = 3,
    KeyDown = 4,    // code, name or character, modifiers
    KeyUp = 5,
    Resized = 6,    // x, y: the screen's new size
    Blurred = 7,    // the page lost the keyboard focus: the keys down come up elsewhere
    Pasted = 8,     // a piece of a text pasted into the page, in text; x is 1 on the last piece
    Typed = 9,      // ch typed with no key of its own (an on-screen keyboard's or input method's text)
};

enum PageModifier : int32_t { kPageShift = 1, kPageCtrl = 2, kPageAlt = 4, kPageMeta = 8 };

struct PageEvent {
    PageEventKind kind = PageEventKind::None;
    int32_t x = 0, y = 0;
    int32_t button = 0;
    uint32_t ch = 0;
    int32_t modifiers = 0;
    std::string code, name;
    std::string text;  // of Pasted
};

class PageLink {
public:
    // Shares the link with the page, and waits until the page has written
    // its screen size into it.
    PageLink();
    ~PageLink();
    PageLink(const PageLink&) = delete;
    PageLink& operator=(const PageLink&) = delete;

    int screen_width() const;
    int screen_height() const;

    // The next event the page has written, waiting at most `timeout_ms`
    // (negative: for ever); false when none came.
    bool next_event(PageEvent& out, double timeout_ms);

    // The frame: the screen's pixels, four bytes a pixel (red, green, blue,
    // alpha), width * 4 bytes a row. They are written only while the frame
    // lock is held; lock_frame waits for it (the page holds it only for a
    // copy), and unlock_frame adds the parts that changed to what the page
    // is to copy and lets it go. frame() gives the pixels of a frame of
    // the size asked for: the same memory while the size stays, and new
    // memory, all of it to be copied, when it changes.
    void lock_frame();
    uint8_t* frame(int width, int height);
    void unlock_frame(std::span<const Rect> changed);

    // Things only the page can do, done on its thread when it gets to them.
    void set_title(std::string_view utf8);
    void copy_png(std::vector<uint8_t> png);
    void copy_text(std::string_view utf8);
    // A text field has the keyboard focus at `field` on the screen, or no
    // field has it (nullopt): the page's own text input follows it, to
    // raise an on-screen keyboard and take what it types.
    void show_text_field(std::optional<Rect> field);
    void program_ended(int code);

private:
    int32_t* words_;
    std::vector<uint8_t> pixels_;
};

}  // namespace platform
