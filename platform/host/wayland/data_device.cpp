/*
 * Offers the program's clipboard to other programs and brings their text in, through pipes served
 * from the event loop. A clipboard change makes a new data source the selection, and each reader's
 * request becomes a Write that write_some pushes along. In the other direction, offers collect
 * their types until on_selection names one, and take_foreign_text starts the single Read that
 * serve finishes. The loop takes the descriptors from poll_fds before its wait and calls serve
 * after it. While source_ is set, the program's own offer stands and foreign selections are
 * ignored.
 */
#include "platform/host/wayland/data_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/clipboard/host.h"
#include "platform/host/wayland/seat.h"

namespace platform {

namespace {

// A transfer whose other end has read or written nothing for this long is dropped.
constexpr auto kStale = std::chrono::seconds(10);

// Each target of the program's clipboard, as the types a Wayland reader asks for.
struct TypeName {
    const char* target;  // as clipboard_bytes knows it
    const char* type;
};
// One target may go out under several types: a clipboard that lists only UTF8_STRING is offered as
// text/plain;charset=utf-8 and as UTF8_STRING, and a request for either gets the bytes of the same
// target.
constexpr TypeName kTypes[] = {
    {"image/png", "image/png"},
    {"image/bmp", "image/bmp"},
    {"image/x-bmp", "image/x-bmp"},
    {"UTF8_STRING", "text/plain;charset=utf-8"},
    {"UTF8_STRING", "UTF8_STRING"},
    {"text/plain", "text/plain"},
};

// The text types another program's offer may carry, best first.
constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};

std::optional<std::string> target_of(std::string_view type) {
    for (const TypeName& t : kTypes)
        if (type == t.type) return std::string(t.target);
    return std::nullopt;
}

}  // namespace

const wl_data_device_listener DataDevice::kDeviceListener = {on_data_offer, on_enter, on_leave,
                                                             on_motion,     on_drop,  on_selection};
const wl_data_offer_listener DataDevice::kOfferListener = {on_offer_type, on_offer_actions, on_offer_action};
const wl_data_source_listener DataDevice::kSourceListener = {on_source_target,  on_source_send,
                                                             on_source_cancelled, on_source_dropped,
                                                             on_source_finished,  on_source_action};

// The process id in the marker tells this process's offers from those of another running instance.
// Without a device, for want of a manager or a seat, the hook is still set but clipboard_changed
// returns at once. A clipboard filled before the hook was set is offered here.
DataDevice::DataDevice(WaylandConnection& c, Seat& seat)
    : c_(c), seat_(seat), marker_("application/x-vorn-source-" + std::to_string(getpid())) {
    if (c_.data_device_manager && seat_.seat()) {
        device_ = wl_data_device_manager_get_data_device(c_.data_device_manager, seat_.seat());
        wl_data_device_add_listener(device_, &kDeviceListener, this);
    }
    set_clipboard_changed_hook([this](uint32_t time) { clipboard_changed(time); });
    if (!clipboard_targets().empty()) clipboard_changed(current_event_time());
}

DataDevice::~DataDevice() {
    // The hook captures this, so it must be gone before the members are.
    set_clipboard_changed_hook({});
    for (Write& w : writes_) close(w.fd);
    end_read(false);
    for (Offer& o : offers_) wl_data_offer_destroy(o.offer);
    if (source_) wl_data_source_destroy(source_);
    if (device_) wl_data_device_release(device_);
}

// A source cannot be changed once it is the selection, so each change makes a new one. The old
// source is destroyed first, and so no cancelled event for it can reach on_source_cancelled and
// empty the clipboard that was just filled.
void DataDevice::clipboard_changed(uint32_t event_time) {
    if (!device_) return;
    if (source_) {
        wl_data_source_destroy(source_);
        source_ = nullptr;
    }
    std::vector<std::string> targets = clipboard_targets();
    uint32_t serial = seat_.serial_at(event_time);
    if (targets.empty()) {
        wl_data_device_set_selection(device_, nullptr, serial);
        return;
    }
    source_ = wl_data_device_manager_create_data_source(c_.data_device_manager);
    wl_data_source_add_listener(source_, &kSourceListener, this);
    for (const TypeName& t : kTypes)
        if (std::find(targets.begin(), targets.end(), t.target) != targets.end()) wl_data_source_offer(source_, t.type);
    wl_data_source_offer(source_, marker_.c_str());
    wl_data_device_set_selection(device_, source_, serial);
}

// The program's own offer.

void DataDevice::on_source_send(void* data, wl_data_source* source, const char* type, int32_t fd) {
    auto* self = static_cast<DataDevice*>(data);
    std::optional<std::string> target = target_of(type);
    std::optional<std::vector<uint8_t>> bytes;
    // A request to an older source, or for the marker type, which target_of does not know, gets no
    // bytes.
    if (source == self->source_ && target) bytes = clipboard_bytes(*target);
    if (!bytes) {
        close(fd);  // an empty answer: nothing of that type
        return;
    }
    // The descriptor comes from the compositor and may be a blocking one, on which a slow reader
    // would stall the event loop.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    self->writes_.push_back(Write{fd, std::move(*bytes), 0, std::chrono::steady_clock::now()});
    // If the pipe takes everything at once, the entry stays with fd -1 until serve erases it; poll
    // ignores negative descriptors.
    self->write_some(self->writes_.back());
}

void DataDevice::on_source_cancelled(void* data, wl_data_source* source) {
    auto* self = static_cast<DataDevice*>(data);
    wl_data_source_destroy(source);
    if (source != self->source_) return;
    self->source_ = nullptr;
    // Another program's selection replaced the program's.
    clipboard_taken_away();
}

// Returns when the pipe is full, keeping the offset for the next call; when done or failed it
// closes the pipe, which tells the reader that the data has ended. A reader that has gone gives an
// error instead of a signal because open_connection ignores SIGPIPE. The entry is only marked with
// fd -1, not erased, as serve calls this while looping over writes_.
void DataDevice::write_some(Write& w) {
    while (w.offset < w.data.size()) {
        ssize_t n = write(w.fd, w.data.data() + w.offset, w.data.size() - w.offset);
        if (n > 0) {
            w.offset += size_t(n);
            w.touched = std::chrono::steady_clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        break;  // the reader closed its end
    }
    close(w.fd);
    w.fd = -1;
}

// Other programs' offers.

void DataDevice::on_data_offer(void* data, wl_data_device*, wl_data_offer* offer) {
    auto* self = static_cast<DataDevice*>(data);
    self->offers_.push_back(Offer{offer, {}});
    wl_data_offer_add_listener(offer, &kOfferListener, self);
}

void DataDevice::on_offer_type(void* data, wl_data_offer* offer, const char* type) {
    if (Offer* o = static_cast<DataDevice*>(data)->find_offer(offer)) o->types.emplace_back(type);
}

// Something dragged over a window: the program takes no drops.
void DataDevice::on_enter(void* data, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
                          wl_data_offer* offer) {
    if (offer) static_cast<DataDevice*>(data)->forget_offer(offer);
}

void DataDevice::on_selection(void* data, wl_data_device*, wl_data_offer* offer) {
    auto* self = static_cast<DataDevice*>(data);
    // Every offer but the selection's is done with.
    for (Offer& o : self->offers_)
        if (o.offer != offer) wl_data_offer_destroy(o.offer);
    std::erase_if(self->offers_, [&](const Offer& o) { return o.offer != offer; });
    // A read still under way belongs to the earlier selection, so its text is dropped undelivered.
    self->end_read(false);
    Offer* o = offer ? self->find_offer(offer) : nullptr;
    bool ours = o && std::find(o->types.begin(), o->types.end(), self->marker_) != o->types.end();
    // The compositor announces the program's own selection to it as well; treating that as foreign
    // would empty the clipboard just offered.
    if (ours) return;
    if (self->source_) return;  // the program's offer still stands; this one is stale
    clipboard_taken_away();
    if (o) self->take_foreign_text(*o);
}

// Expects no read under way, which on_selection has seen to. The order of kTextTypes decides, not
// the offer's: an offer of text/plain and then UTF8_STRING is asked for UTF8_STRING. An offer
// without a text type starts nothing.
void DataDevice::take_foreign_text(Offer& o) {
    for (const char* type : kTextTypes) {
        if (std::find(o.types.begin(), o.types.end(), type) == o.types.end()) continue;
        int fds[2];
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) < 0) return;
        wl_data_offer_receive(o.offer, type, fds[1]);
        // The queued request holds its own duplicate of the descriptor, so this one can go at
        // once. Left open, it would keep the read from ever seeing the end of the text.
        close(fds[1]);
        reading_.fd = fds[0];
        reading_.text.clear();
        reading_.touched = std::chrono::steady_clock::now();
        c_.flush();
        return;
    }
}

void DataDevice::end_read(bool deliver) {
    if (reading_.fd < 0) return;
    close(reading_.fd);
    reading_.fd = -1;
    if (deliver) clipboard_offered_text(reading_.text);
    reading_.text.clear();
}

DataDevice::Offer* DataDevice::find_offer(wl_data_offer* offer) {
    for (Offer& o : offers_)
        if (o.offer == offer) return &o;
    return nullptr;
}

void DataDevice::forget_offer(wl_data_offer* offer) {
    wl_data_offer_destroy(offer);
    std::erase_if(offers_, [&](const Offer& o) { return o.offer == offer; });
}

// The event loop's side.

void DataDevice::poll_fds(std::vector<pollfd>& out) const {
    for (const Write& w : writes_) out.push_back(pollfd{w.fd, POLLOUT, 0});
    if (reading_.fd >= 0) out.push_back(pollfd{reading_.fd, POLLIN, 0});
}

void DataDevice::serve(const std::vector<pollfd>& ready) {
    auto now = std::chrono::steady_clock::now();
    for (Write& w : writes_) {
        // Matched by descriptor, not by position: handlers may have added writes since poll_fds
        // built the list, and such a write waits for the next round.
        auto it = std::find_if(ready.begin(), ready.end(), [&](const pollfd& p) { return p.fd == w.fd; });
        if (it != ready.end() && it->revents) write_some(w);
        if (w.fd >= 0 && now - w.touched > kStale) {
            close(w.fd);
            w.fd = -1;
        }
    }
    std::erase_if(writes_, [](const Write& w) { return w.fd < 0; });
    if (reading_.fd < 0) return;
    char buf[4096];
    // Reads whether or not poll reported the pipe, as an empty one just gives EAGAIN. Zero bytes
    // mean that the writer closed its end, and the text is delivered even if empty. Text that
    // reaches kMaxDesktopText is cut there and delivered without waiting for the rest.
    for (;;) {
        ssize_t n = read(reading_.fd, buf, sizeof buf);
        if (n > 0) {
            reading_.text.append(buf, size_t(n));
            reading_.touched = now;
            if (reading_.text.size() >= kMaxDesktopText) {
                reading_.text.resize(kMaxDesktopText);
                end_read(true);
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        end_read(n == 0);  // the whole text, or a failed read that gives none
        return;
    }
    if (now - reading_.touched > kStale) end_read(false);
}

}  // namespace platform
