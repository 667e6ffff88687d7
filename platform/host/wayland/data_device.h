// The desktop's clipboard on Wayland: the program's clipboard offered as
// the seat's selection through wl_data_device, and other programs' text
// taken in for pasting.
//
// Once the program's clipboard holds a picture or text, a data source
// offers it (image/png and image/bmp for a picture, text/plain;charset=utf-8
// for text) and is made the selection with the serial of the input event
// that made the change. The compositor hands each reader a pipe; what it
// asks for is written from the host's event loop as the pipe takes it,
// never waiting, so a reader that stalls or closes its pipe halfway costs
// the program nothing (a transfer that makes no progress for a while is
// dropped). When another program's selection replaces the program's, the
// program's clipboard is emptied, and text that the other program offers
// is read in the same way and held as the program's CF_TEXT, so that a
// field pastes it.
#pragma once

#include <poll.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/wayland/connection.h"

namespace platform {

class Seat;

class DataDevice {
public:
    DataDevice(WaylandConnection& c, Seat& seat);
    ~DataDevice();
    DataDevice(const DataDevice&) = delete;
    DataDevice& operator=(const DataDevice&) = delete;

    // The pipes the event loop waits on, and their readiness afterwards.
    void poll_fds(std::vector<pollfd>& out) const;
    void serve(const std::vector<pollfd>& ready);
    // Whether any transfer is under way (the event loop then wakes for it).
    bool busy() const { return !writes_.empty() || reading_.fd >= 0; }

    // The program's clipboard changed while the input event of this time
    // was handled: offers it, or withdraws the offer.
    void clipboard_changed(uint32_t event_time);

private:
    struct Write {
        int fd;
        std::vector<uint8_t> data;
        size_t offset = 0;
        std::chrono::steady_clock::time_point touched;
    };
    struct Read {
        int fd = -1;
        std::string text;
        std::chrono::steady_clock::time_point touched;
    };
    struct Offer {
        wl_data_offer* offer;
        std::vector<std::string> types;
    };

    static void on_data_offer(void* data, wl_data_device*, wl_data_offer* offer);
    static void on_enter(void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer* offer);
    static void on_leave(void*, wl_data_device*) {}
    static void on_motion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}
    static void on_drop(void*, wl_data_device*) {}
    static void on_selection(void* data, wl_data_device*, wl_data_offer* offer);
    static const wl_data_device_listener kDeviceListener;

    static void on_offer_type(void* data, wl_data_offer* offer, const char* type);
    static void on_offer_actions(void*, wl_data_offer*, uint32_t) {}
    static void on_offer_action(void*, wl_data_offer*, uint32_t) {}
    static const wl_data_offer_listener kOfferListener;

    static void on_source_target(void*, wl_data_source*, const char*) {}
    static void on_source_send(void* data, wl_data_source* source, const char* type, int32_t fd);
    static void on_source_cancelled(void* data, wl_data_source* source);
    static void on_source_dropped(void*, wl_data_source*) {}
    static void on_source_finished(void*, wl_data_source*) {}
    static void on_source_action(void*, wl_data_source*, uint32_t) {}
    static const wl_data_source_listener kSourceListener;

    Offer* find_offer(wl_data_offer* offer);
    void forget_offer(wl_data_offer* offer);
    void take_foreign_text(Offer& offer);
    void end_read(bool deliver);
    void write_some(Write& w);

    WaylandConnection& c_;
    Seat& seat_;
    wl_data_device* device_ = nullptr;
    wl_data_source* source_ = nullptr;  // the program's offer, while it is the selection
    std::string marker_;                // a type only this process's offers carry
    std::vector<Offer> offers_;         // announced, not yet let go
    std::vector<Write> writes_;
    Read reading_;
};

}  // namespace platform
