// A host's record of the top-level windows it was told about: each window's
// description and surface with whatever the host keeps beside them, the
// stacking order, the active window and the window that holds the mouse.
// The compositor and the X11 host keep their windows in one of these.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "platform/host/host.h"

namespace platform {

template <class Extra>
class WindowSet {
public:
    struct Entry : Extra {
        HostWindow info;
        std::shared_ptr<const Surface> surface;
        bool shown() const { return info.visible && !info.minimized; }
    };

    // Records a window, new or changed; `fresh` tells which. A new window
    // is in no stacking order until it is stacked.
    Entry& put(const HostWindow& window, std::shared_ptr<const Surface> surface, bool& fresh) {
        auto [it, added] = entries_.try_emplace(window.hwnd);
        fresh = added;
        it->second.info = window;
        it->second.surface = std::move(surface);
        return it->second;
    }

    // Forgets a window, which is then neither active nor holding the mouse.
    // False when it was not known.
    bool remove(HWND hwnd) {
        if (!entries_.erase(hwnd)) return false;
        std::erase(order_, hwnd);
        if (grab == hwnd) grab = nullptr;
        if (active == hwnd) active = nullptr;
        return true;
    }

    // Sets the stacking order; false when it was that order already.
    bool restack(std::span<const HWND> bottom_to_top) {
        if (std::equal(order_.begin(), order_.end(), bottom_to_top.begin(), bottom_to_top.end())) return false;
        order_.assign(bottom_to_top.begin(), bottom_to_top.end());
        return true;
    }
    // Puts a window on top of the others.
    void stack_on_top(HWND hwnd) {
        std::erase(order_, hwnd);
        order_.push_back(hwnd);
    }

    Entry* find(HWND hwnd) {
        auto it = entries_.find(hwnd);
        return it == entries_.end() ? nullptr : &it->second;
    }
    const Entry* find(HWND hwnd) const {
        auto it = entries_.find(hwnd);
        return it == entries_.end() ? nullptr : &it->second;
    }
    std::map<HWND, Entry>& entries() { return entries_; }
    const std::map<HWND, Entry>& entries() const { return entries_; }
    // Bottom first.
    const std::vector<HWND>& order() const { return order_; }

    // The topmost shown window whose frame holds a screen point; null for none.
    HWND at(int x, int y) const {
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            const Entry* e = find(*it);
            if (e && e->shown() && e->info.frame.contains(x, y)) return *it;
        }
        return nullptr;
    }

    HWND active = nullptr;  // the window the keyboard goes to
    HWND grab = nullptr;    // while set, the window every mouse event goes to

private:
    std::map<HWND, Entry> entries_;
    std::vector<HWND> order_;
};

}  // namespace platform
