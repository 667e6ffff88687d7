// The desktop's clipboard on X11: the owner of the CLIPBOARD selection.
//
// It keeps a hidden window of its own on the display it is given, so it
// works beside any other use of that display. Once the program's clipboard
// holds a picture or text, it takes CLIPBOARD with the time of the event
// that made the change, and answers other programs' requests for TARGETS,
// TIMESTAMP, MULTIPLE, image/png, image/bmp, image/x-bmp, UTF8_STRING and
// text/plain, by INCR when the data is larger than one request may carry.
// When another program takes CLIPBOARD, the program's clipboard is emptied.
// A paste asks another program that owns CLIPBOARD for its text.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ClipboardSelection {
public:
    // Makes the window and listens to the program's clipboard (one owner at
    // a time). If the clipboard already holds data, takes CLIPBOARD at once.
    explicit ClipboardSelection(Display* display);
    ~ClipboardSelection();
    ClipboardSelection(const ClipboardSelection&) = delete;
    ClipboardSelection& operator=(const ClipboardSelection&) = delete;

    // Handles an event that belongs to the selection; returns false, and
    // leaves it alone, for any other event. The host's event pump passes it
    // every event, so requests are answered even while the program renders.
    bool handle_event(XEvent& event);

    // Whether an event belongs to the selection (what handle_event takes).
    bool wants(const XEvent& event) const;

    // Waits up to timeout_ms for events of the selection and handles them;
    // returns how many it handled. For use without a host (tests, exit).
    int pump(int timeout_ms);

    // At exit: if a clipboard manager runs and CLIPBOARD is this program's,
    // asks the manager to save the data (SAVE_TARGETS) and answers its
    // requests until it is done, for timeout_ms at most. True when the
    // manager reported the data saved.
    bool hand_over_to_manager(int timeout_ms = 2000);

    // The program's clipboard changed at the given event time (0: unknown,
    // the server's time is taken): takes or gives up CLIPBOARD.
    void clipboard_changed(uint32_t event_time);

    // The text of another client that owns CLIPBOARD, as UTF-8: asked for
    // as UTF8_STRING, then text/plain;charset=utf-8, then STRING (Latin-1,
    // converted), taken by INCR where the owner sends it so, and cut at
    // kMaxDesktopText bytes. Nothing when no other client owns CLIPBOARD,
    // it refuses every text target, or it has not answered within
    // timeout_ms. Meanwhile `wait(ms)` waits up to ms for the server and
    // hands the selection's events to handle_event (false once there is no
    // point waiting: the server has gone); without it, pump does.
    std::optional<std::string> foreign_text(uint32_t event_time, int timeout_ms,
                                            const std::function<bool(int)>& wait = {});

    bool owns() const { return owned_; }
    Window window() const { return window_; }

    // Data larger than `bytes` goes by INCR, in pieces of at most `bytes`;
    // 0 goes back to the server's limit. Tests force INCR with it.
    void set_incr_threshold(size_t bytes);

private:
    enum AtomIndex {
        kClipboard, kTargets, kTimestamp, kMultiple, kIncr, kAtomPair, kInteger, kAtom,
        kManager, kSaveTargets, kScratch, kStamp, kPng, kBmp, kXBmp, kUtf8, kTextPlain, kTextUtf8, kPaste, kAtomCount
    };

    // An INCR transfer in progress: the data is sent a piece at a time, each
    // time the requestor deletes the property.
    struct Transfer {
        Window requestor;
        Atom property, type;
        std::vector<uint8_t> data;
        size_t offset = 0;
        std::chrono::steady_clock::time_point touched;
        // Window ids are reused: an event stamped with a request older than
        // the transfer's start was meant for an earlier window of that id.
        unsigned long first_serial = 0;
    };

    // A paste under way: the text target asked for, the time of the
    // request, and what has come so far.
    struct Paste {
        bool active = false, incr = false, done = false, ok = false;
        bool latin1 = false;  // the owner gave STRING
        size_t target = 0;  // into the paste's list of targets
        Time time = CurrentTime;
        std::string data;
    };

    void ask_for_text();
    void on_paste_notify(const XSelectionEvent& event);
    void on_paste_piece();
    bool read_paste_property(bool& incr, bool& empty);
    Atom paste_target() const;
    void end_paste(bool ok);

    void on_request(const XSelectionRequestEvent& request);
    bool convert(Window requestor, Atom target, Atom property);
    bool convert_multiple(Window requestor, Atom property);
    bool send_data(Window requestor, Atom target, Atom property);
    void on_property(const XPropertyEvent& event);
    void on_clear(const XSelectionClearEvent& event);
    void watch_requestor(Window requestor, bool on);
    void drop_stale_transfers();
    Time server_time();
    std::vector<Atom> data_targets() const;
    Atom target_atom(const char* name) const;

    Display* display_;
    Window window_ = 0;
    Atom atoms_[kAtomCount] = {};
    bool owned_ = false;
    Time owned_time_ = 0;
    size_t incr_threshold_ = 0;  // 0: the server's limit
    size_t server_limit_ = 0;
    std::vector<Transfer> transfers_;
    std::vector<Window> watched_;  // requestors of recent transfers, whose late events are swallowed
    bool save_replied_ = false, saved_ = false;
    Paste paste_;
};

}  // namespace platform
