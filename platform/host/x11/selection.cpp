// The CLIPBOARD selection owner. Requests are answered by the conventions of
// the X inter-client rules: the data in the requestor's property and a
// SelectionNotify, or a SelectionNotify with property None for a refusal.
#include "platform/host/x11/selection.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clipboard/host.h"
#include "platform/core/charset.h"

namespace platform {

namespace {

const char* const kAtomNames[] = {
    "CLIPBOARD", "TARGETS", "TIMESTAMP", "MULTIPLE", "INCR", "ATOM_PAIR", "INTEGER", "ATOM",
    "CLIPBOARD_MANAGER", "SAVE_TARGETS", "VORN_SELECTION", "VORN_TIMESTAMP", "image/png", "image/bmp", "image/x-bmp",
    "UTF8_STRING", "text/plain", "text/plain;charset=utf-8", "VORN_PASTE"};

// Transfers whose requestor has stopped reading are dropped after this.
constexpr auto kStaleTransfer = std::chrono::seconds(10);

// A requestor may vanish at any time; errors from writing to its window
// are caught here instead of reaching the host's error handler.
class ErrorTrap {
public:
    // The XSync lets errors of earlier requests reach the handler that was in place before. Traps
    // nest: just the outermost swaps the handler and clears failed_, so a failure inside an inner
    // trap also shows in the outer one.
    explicit ErrorTrap(Display* display) : display_(display) {
        XSync(display_, False);
        if (depth_++ == 0) {
            failed_ = false;
            old_ = XSetErrorHandler(&ErrorTrap::handler);
        }
    }
    // Waits for errors of the trapped requests while the trap's handler is still installed;
    // restoring sooner would send them to the host's handler.
    ~ErrorTrap() {
        XSync(display_, False);
        if (--depth_ == 0) XSetErrorHandler(old_);
    }
    bool failed() {
        XSync(display_, False);
        return failed_;
    }

private:
    static int handler(Display*, XErrorEvent*) {
        failed_ = true;
        return 0;
    }
    static inline int depth_ = 0;
    static inline bool failed_ = false;
    static inline XErrorHandler old_ = nullptr;
    Display* display_;
};

Bool event_is_ours(Display*, XEvent* event, XPointer self) {
    return reinterpret_cast<const ClipboardSelection*>(self)->wants(*event) ? True : False;
}

struct StampWait {
    Window window;
    Atom property;
};

Bool is_timestamp_notify(Display*, XEvent* event, XPointer wait) {
    auto* w = reinterpret_cast<StampWait*>(wait);
    return event->type == PropertyNotify && event->xproperty.window == w->window && event->xproperty.atom == w->property;
}

}  // namespace

ClipboardSelection::ClipboardSelection(Display* display) : display_(display) {
    XInternAtoms(display_, const_cast<char**>(kAtomNames), kAtomCount, False, atoms_);
    XSetWindowAttributes attributes{};
    // server_time waits for a PropertyNotify on this window, which the server sends only with this
    // mask selected.
    attributes.event_mask = PropertyChangeMask;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), -10, -10, 1, 1, 0, 0, InputOnly,
                            CopyFromParent, CWEventMask, &attributes);
    // Both calls count in units of four bytes, and the first gives 0 where the server lacks big
    // requests. A limit of 65535 units gives 65535 * 4 - 1024 = 261116 bytes of data per request.
    long limit = XExtendedMaxRequestSize(display_);
    if (limit == 0) limit = XMaxRequestSize(display_);
    // One request carries its header besides the data.
    server_limit_ = size_t(limit) * 4 - 1024;
    set_clipboard_changed_hook([this](uint32_t time) { clipboard_changed(time); });
    if (!clipboard_targets().empty()) clipboard_changed(current_event_time());
}

ClipboardSelection::~ClipboardSelection() {
    // Unhooked first, so that no clipboard change reaches an object being torn down.
    set_clipboard_changed_hook({});
    for (const Transfer& t : transfers_) watch_requestor(t.requestor, false);
    if (owned_) XSetSelectionOwner(display_, atoms_[kClipboard], None, CurrentTime);
    XDestroyWindow(display_, window_);
    XFlush(display_);
}

void ClipboardSelection::set_incr_threshold(size_t bytes) { incr_threshold_ = bytes; }

Time ClipboardSelection::server_time() {
    // A zero-length change to a property of our own window comes back as a
    // PropertyNotify stamped with the server's time.
    XChangeProperty(display_, window_, atoms_[kStamp], atoms_[kInteger], 32, PropModeAppend, nullptr, 0);
    XEvent event;
    StampWait wait{window_, atoms_[kStamp]};
    // Blocks until the stamp arrives; events that do not match stay queued for the host's pump.
    XIfEvent(display_, &event, &is_timestamp_notify, reinterpret_cast<XPointer>(&wait));
    return event.xproperty.time;
}

void ClipboardSelection::clipboard_changed(uint32_t event_time) {
    Atom clipboard = atoms_[kClipboard];
    Time time = event_time ? Time(event_time) : server_time();
    if (clipboard_targets().empty()) {
        // Given up only while owned, so an empty clipboard does not take the selection from
        // another program.
        if (owned_) XSetSelectionOwner(display_, clipboard, None, time);
        owned_ = false;
    } else {
        XSetSelectionOwner(display_, clipboard, window_, time);
        // The server ignores the request when its time is older than the selection's last change
        // or ahead of the server's clock, so ownership is read back rather than assumed.
        // owned_time_ moves only on success, as on_request and TIMESTAMP answer from it.
        owned_ = XGetSelectionOwner(display_, clipboard) == window_;
        if (owned_) owned_time_ = time;
    }
    XFlush(display_);
}

// handle_event and pump both filter through this test. A PropertyNotify from a watched requestor
// counts even after its transfer has ended, so that late deletions do not fall through to the
// host.
bool ClipboardSelection::wants(const XEvent& event) const {
    switch (event.type) {
    case SelectionRequest: return event.xselectionrequest.owner == window_;
    case SelectionClear: return event.xselectionclear.window == window_;
    case SelectionNotify: return event.xselection.requestor == window_;
    case PropertyNotify:
        if (event.xproperty.window == window_) return true;
        return std::find(watched_.begin(), watched_.end(), event.xproperty.window) != watched_.end();
    default: return false;
    }
}

bool ClipboardSelection::handle_event(XEvent& event) {
    if (!wants(event)) return false;
    switch (event.type) {
    case SelectionRequest: on_request(event.xselectionrequest); break;
    case SelectionClear: on_clear(event.xselectionclear); break;
    case SelectionNotify:
        if (event.xselection.selection == atoms_[kManager] && event.xselection.target == atoms_[kSaveTargets]) {
            save_replied_ = true;
            saved_ = event.xselection.property != None;
        } else if (event.xselection.selection == atoms_[kClipboard]) {
            on_paste_notify(event.xselection);
        }
        break;
    case PropertyNotify:
        if (event.xproperty.window == window_ && event.xproperty.atom == atoms_[kPaste]) {
            if (event.xproperty.state == PropertyNewValue && paste_.active && paste_.incr) on_paste_piece();
            break;
        }
        on_property(event.xproperty);
        break;
    }
    drop_stale_transfers();
    return true;
}

// Drains the matching events first and waits only when there were none, so the call returns after
// the first batch, not at the deadline. An unrelated event can also end the poll; the loop then
// waits again for what is left of the time.
int ClipboardSelection::pump(int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int handled = 0;
    for (;;) {
        XEvent event;
        while (XCheckIfEvent(display_, &event, &event_is_ours, reinterpret_cast<XPointer>(this))) {
            handle_event(event);
            ++handled;
        }
        if (handled) return handled;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return 0;
        XFlush(display_);
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, int(left.count()));
    }
}

std::vector<Atom> ClipboardSelection::data_targets() const {
    std::vector<Atom> atoms;
    for (const std::string& name : clipboard_targets())
        if (Atom a = target_atom(name.c_str())) atoms.push_back(a);
    return atoms;
}

Atom ClipboardSelection::target_atom(const char* name) const {
    for (int i = kPng; i <= kTextPlain; ++i)
        if (std::string_view(kAtomNames[i]) == name) return atoms_[i];
    return None;
}

void ClipboardSelection::on_request(const XSelectionRequestEvent& request) {
    Atom property = request.property != None ? request.property : request.target;  // older clients
    // A request stamped before ownership began was meant for an earlier owner: with owned_time_
    // 5000, time 4990 is refused and 5000 accepted. CurrentTime carries no stamp to compare and
    // passes.
    bool current = request.time == CurrentTime || request.time >= owned_time_;
    bool ok = false;
    if (request.selection == atoms_[kClipboard] && owned_ && current) {
        ErrorTrap trap(display_);
        // failed() is asked after convert, so writes that the server rejected turn the reply into
        // a refusal.
        ok = convert(request.requestor, request.target, property) && !trap.failed();
    }
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display_;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = ok ? property : None;
    reply.xselection.time = request.time;
    ErrorTrap trap(display_);
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
}

bool ClipboardSelection::convert(Window requestor, Atom target, Atom property) {
    if (target == atoms_[kTargets]) {
        std::vector<Atom> list{atoms_[kTargets], atoms_[kTimestamp], atoms_[kMultiple]};
        for (Atom a : data_targets()) list.push_back(a);
        XChangeProperty(display_, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
        return true;
    }
    if (target == atoms_[kTimestamp]) {
        long time = long(owned_time_);
        XChangeProperty(display_, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        return true;
    }
    if (target == atoms_[kMultiple]) return convert_multiple(requestor, property);
    return send_data(requestor, target, property);
}

// MULTIPLE: the property holds pairs of target and property; each is
// converted in turn, and the target of a pair that fails is set to None.
bool ClipboardSelection::convert_multiple(Window requestor, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Succeeds with no data when the property does not exist, hence the null test next.
    if (XGetWindowProperty(display_, requestor, property, 0, 1 << 16, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
        return false;
    if (!data || format != 32 || count % 2 != 0) {
        if (data) XFree(data);
        return false;
    }
    // Format-32 properties come back from Xlib as an array of long.
    std::vector<Atom> pairs(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
    XFree(data);
    // A nested MULTIPLE is refused, which keeps the recursion one level deep. Pairs {image/png, A,
    // MULTIPLE, B} come back as {image/png, A, None, B} if the picture converts.
    for (size_t i = 0; i < pairs.size(); i += 2)
        if (pairs[i] == atoms_[kMultiple] || !convert(requestor, pairs[i], pairs[i + 1])) pairs[i] = None;
    XChangeProperty(display_, requestor, property, atoms_[kAtomPair], 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(pairs.data()), int(pairs.size()));
    return true;
}

// The target goes to clipboard_bytes by name, and no value from there means a refusal. Data up to
// the limit is written in one request; larger data is only announced here and sent by on_property
// as the requestor deletes the property.
bool ClipboardSelection::send_data(Window requestor, Atom target, Atom property) {
    char* name = XGetAtomName(display_, target);
    if (!name) return false;
    std::optional<std::vector<uint8_t>> bytes = clipboard_bytes(name);
    XFree(name);
    if (!bytes) return false;
    size_t limit = incr_threshold_ ? incr_threshold_ : server_limit_;
    if (bytes->size() <= limit) {
        XChangeProperty(display_, requestor, property, target, 8, PropModeReplace, bytes->data(), int(bytes->size()));
        return true;
    }
    // INCR: the property first carries the size; each deletion of it by the
    // requestor asks for the next piece, and an empty piece ends it.
    transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                    [&](const Transfer& t) { return t.requestor == requestor && t.property == property; }),
                     transfers_.end());
    // Called before the transfer is stored, since watch_requestor does nothing for a window that
    // already has one, and before the size is written, so the requestor's first deletion is not
    // missed.
    watch_requestor(requestor, true);
    // The serial of the XChangeProperty below. Events carry the last request the server had
    // processed, so a deletion that answers it has at least this serial, and one from before has a
    // smaller one.
    unsigned long first_serial = NextRequest(display_);
    long size = long(bytes->size());
    XChangeProperty(display_, requestor, property, atoms_[kIncr], 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    transfers_.push_back(
        Transfer{requestor, property, target, std::move(*bytes), 0, std::chrono::steady_clock::now(), first_serial});
    return true;
}

void ClipboardSelection::on_property(const XPropertyEvent& event) {
    if (event.state != PropertyDelete) return;
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
        return t.requestor == event.window && t.property == event.atom && event.serial >= t.first_serial;
    });
    if (it == transfers_.end()) return;
    size_t limit = incr_threshold_ ? incr_threshold_ : server_limit_;
    // With a limit of 1000 and 2500 bytes of data, successive deletions send 1000, 1000, 500 and
    // then 0 bytes.
    size_t piece = std::min(limit, it->data.size() - it->offset);
    ErrorTrap trap(display_);
    XChangeProperty(display_, it->requestor, it->property, it->type, 8, PropModeReplace, it->data.data() + it->offset,
                    int(piece));
    it->offset += piece;
    it->touched = std::chrono::steady_clock::now();
    // The empty piece has gone: the transfer is complete.
    if (piece == 0 || trap.failed()) {
        // Copied out before the erase invalidates `it`; the erase comes first because
        // watch_requestor keeps the mask while a transfer to that window is listed.
        Window requestor = it->requestor;
        transfers_.erase(it);
        watch_requestor(requestor, false);
    }
}

void ClipboardSelection::on_clear(const XSelectionClearEvent& event) {
    if (event.selection != atoms_[kClipboard] || !owned_) return;
    // A clear caused by an earlier change of our own is stale.
    if (XGetSelectionOwner(display_, atoms_[kClipboard]) == window_) return;
    // Cleared before the call, so a clipboard_changed that follows from it finds nothing to give
    // up and leaves the new owner alone.
    owned_ = false;
    clipboard_taken_away();
}

// Adds PropertyChangeMask to what this client selects on a requestor's
// window for as long as transfers to it run, keeping any other mask.
void ClipboardSelection::watch_requestor(Window requestor, bool on) {
    // One mask serves all transfers to a window, so just the first start and the last end change
    // it.
    bool others = std::any_of(transfers_.begin(), transfers_.end(),
                              [&](const Transfer& t) { return t.requestor == requestor; });
    if (others) return;
    if (on && std::find(watched_.begin(), watched_.end(), requestor) == watched_.end()) {
        if (watched_.size() == 16) watched_.erase(watched_.begin());
        watched_.push_back(requestor);
    }
    ErrorTrap trap(display_);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, requestor, &attributes)) return;
    long mask = on ? attributes.your_event_mask | PropertyChangeMask : attributes.your_event_mask & ~PropertyChangeMask;
    // server_time depends on this mask, so our own window keeps it even when it was the requestor.
    if (requestor == window_) mask |= PropertyChangeMask;
    XSelectInput(display_, requestor, mask);
}

void ClipboardSelection::drop_stale_transfers() {
    auto now = std::chrono::steady_clock::now();
    // Runs backwards, so an erase does not shift entries still to be visited.
    for (size_t i = transfers_.size(); i-- > 0;) {
        if (now - transfers_[i].touched < kStaleTransfer) continue;
        Window requestor = transfers_[i].requestor;
        transfers_.erase(transfers_.begin() + std::ptrdiff_t(i));
        watch_requestor(requestor, false);
    }
}

// Pasting another client's text. The request goes to the owner with the
// time of the event that pastes; its answer comes in the property
// VORN_PASTE of the selection's window, whole or by INCR.

std::optional<std::string> ClipboardSelection::foreign_text(uint32_t event_time, int timeout_ms,
                                                            const std::function<bool(int)>& wait) {
    Window owner = XGetSelectionOwner(display_, atoms_[kClipboard]);
    if (owner == None || owner == window_) return std::nullopt;  // the program's own text is on its clipboard
    paste_ = Paste{};
    paste_.active = true;
    paste_.time = event_time ? Time(event_time) : CurrentTime;
    ask_for_text();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!paste_.done) {
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= left.zero()) break;
        int ms = int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
        if (!wait) pump(ms);
        else if (!wait(ms)) break;
    }
    // A late answer, or a piece after the end, finds no paste active and is ignored.
    Paste got = std::move(paste_);
    paste_ = Paste{};
    if (!got.done || !got.ok) return std::nullopt;
    if (!got.latin1) return std::move(got.data);
    std::string utf8;
    for (unsigned char c : got.data) append_utf8(utf8, c);  // Latin-1 bytes are their own code points
    return utf8;
}

// The text targets, best first; a refusal moves on to the next.
Atom ClipboardSelection::paste_target() const {
    const Atom targets[] = {atoms_[kUtf8], atoms_[kTextUtf8], XA_STRING};
    return paste_.target < std::size(targets) ? targets[paste_.target] : None;
}

void ClipboardSelection::ask_for_text() {
    Atom target = paste_target();
    if (target == None) {
        end_paste(false);
        return;
    }
    XConvertSelection(display_, atoms_[kClipboard], target, atoms_[kPaste], window_, paste_.time);
    XFlush(display_);
}

void ClipboardSelection::on_paste_notify(const XSelectionEvent& event) {
    if (!paste_.active || paste_.done || paste_.incr || event.target != paste_target()) return;
    if (event.time != paste_.time && event.time != CurrentTime) return;  // the answer to an earlier paste
    bool incr = false, empty = false;
    if (event.property == None || !read_paste_property(incr, empty)) {
        ++paste_.target;  // refused, or answered with something that is not text
        ask_for_text();
    } else if (incr) {
        paste_.incr = true;  // the pieces follow as new values of the property
    } else {
        end_paste(true);
    }
}

void ClipboardSelection::on_paste_piece() {
    bool incr = false, empty = false;
    if (!read_paste_property(incr, empty) || incr) end_paste(false);
    else if (empty || paste_.data.size() >= kMaxDesktopText) end_paste(true);
}

// Reads the paste's property: the INCR announcement (`incr`) or a piece of
// 8-bit text, appended up to the cap (`empty` for a piece of none). The
// property is deleted once read, which asks an INCR owner for its next
// piece; the piece that reaches the cap is left, so that no more come.
// False when the property is missing or holds something else (an owner
// that answers every target with the same data, say).
bool ClipboardSelection::read_paste_property(bool& incr, bool& empty) {
    size_t room = kMaxDesktopText - std::min(kMaxDesktopText, paste_.data.size());
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window_, atoms_[kPaste], 0, long(room / 4 + 1), False, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success)
        return false;
    incr = type == atoms_[kIncr];
    bool text = format == 8 && (type == atoms_[kUtf8] || type == atoms_[kTextUtf8] || type == XA_STRING);
    if (text) {
        size_t take = std::min(room, size_t(count));
        paste_.data.append(reinterpret_cast<const char*>(data), take);
        paste_.latin1 = type == XA_STRING;
        empty = count == 0;
    }
    if (data) XFree(data);
    if (!(text || incr)) return false;
    if (paste_.data.size() < kMaxDesktopText) XDeleteProperty(display_, window_, atoms_[kPaste]);
    XFlush(display_);
    return true;
}

void ClipboardSelection::end_paste(bool ok) {
    paste_.done = true;
    paste_.ok = ok;
}

// Lists the formats to save in a property of our window, names it in the SAVE_TARGETS request and
// then pumps, so the manager's own requests for the data are answered while its reply is awaited.
// A timeout leaves saved_ false.
bool ClipboardSelection::hand_over_to_manager(int timeout_ms) {
    if (!owned_ || XGetSelectionOwner(display_, atoms_[kManager]) == None) return false;
    std::vector<Atom> targets = data_targets();
    XChangeProperty(display_, window_, atoms_[kScratch], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets.data()), int(targets.size()));
    save_replied_ = saved_ = false;
    XConvertSelection(display_, atoms_[kManager], atoms_[kSaveTargets], atoms_[kScratch], window_, server_time());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!save_replied_) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pump(int(left.count()));
    }
    return saved_;
}

}  // namespace platform
