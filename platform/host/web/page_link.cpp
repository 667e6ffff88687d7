// The web host's side of what it shares with the page: reading the event
// ring, the frame and its lock, and the few calls that must run on the
// page's own thread.
#include "platform/host/web/page_link.h"

#include <emscripten/em_asm.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

enum Word : int {
    kWritten = 0,
    kRead = 1,
    kCapacity = 2,
    kLock = 4,
    kVersion = 5,
    kFrameWidth = 6,
    kFrameHeight = 7,
    kDirtyLeft = 8,
    kDirtyTop = 9,
    kDirtyRight = 10,
    kDirtyBottom = 11,
    kPixels = 12,
    kScreenWidth = 13,
    kScreenHeight = 14,
    kWaiting = 15,
    kRing = 16,
};

constexpr int kEvents = 256;  // a power of two, so that the counts may wrap
constexpr int kEventWords = 16;
constexpr int kTextBytes = 20;

int32_t load(const int32_t& w) { return __atomic_load_n(&w, __ATOMIC_ACQUIRE); }
void store(int32_t& w, int32_t v) { __atomic_store_n(&w, v, __ATOMIC_RELEASE); }

std::string text_at(const int32_t* words) {
    const char* s = reinterpret_cast<const char*>(words);
    return std::string(s, strnlen(s, kTextBytes));
}

}  // namespace

PageLink::PageLink() : words_(new int32_t[kRing + kEvents * kEventWords]()) {
    words_[kCapacity] = kEvents;
    // The page answers at once: it writes its screen size and keeps the
    // link's address for its events and frames.
    MAIN_THREAD_EM_ASM({ VornPage.attach(wasmMemory, $0); }, words_);
}

PageLink::~PageLink() { delete[] words_; }

int PageLink::screen_width() const { return std::max(1, load(words_[kScreenWidth])); }
int PageLink::screen_height() const { return std::max(1, load(words_[kScreenHeight])); }

bool PageLink::next_event(PageEvent& out, double timeout_ms) {
    auto read = static_cast<uint32_t>(words_[kRead]);
    if (static_cast<uint32_t>(load(words_[kWritten])) == read) {
        if (timeout_ms == 0) return false;
        // While it is set, and every event has been read, the program is idle.
        store(words_[kWaiting], 1);
        emscripten_futex_wait(&words_[kWritten], read, timeout_ms < 0 ? INFINITY : timeout_ms);
        if (static_cast<uint32_t>(load(words_[kWritten])) == read) {
            store(words_[kWaiting], 0);
            return false;
        }
    }
    store(words_[kWaiting], 0);  // before the event counts as read
    const int32_t* e = words_ + kRing + (read % kEvents) * kEventWords;
    out.kind = static_cast<PageEventKind>(e[0]);
    out.x = e[1];
    out.y = e[2];
    out.button = e[3];
    out.ch = static_cast<uint32_t>(e[4]);
    out.modifiers = e[5];
    if (out.kind == PageEventKind::Pasted) {
        const char* t = reinterpret_cast<const char*>(e + 6);
        out.text.assign(t, strnlen(t, 2 * kTextBytes));
    } else {
        out.code = text_at(e + 6);
        out.name = text_at(e + 11);
    }
    store(words_[kRead], static_cast<int32_t>(read + 1));
    return true;
}

void PageLink::lock_frame() {
    // The page only ever tries the lock, and holds it for one copy.
    while (__atomic_exchange_n(&words_[kLock], 1, __ATOMIC_ACQUIRE) != 0)
        emscripten_futex_wait(&words_[kLock], 1, 1.0);
}

uint8_t* PageLink::frame(int width, int height) {
    if (width != words_[kFrameWidth] || height != words_[kFrameHeight]) {
        pixels_.assign(size_t(width) * size_t(height) * 4, 0);
        words_[kFrameWidth] = width;
        words_[kFrameHeight] = height;
        words_[kPixels] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(pixels_.data()));
        words_[kDirtyLeft] = 0;
        words_[kDirtyTop] = 0;
        words_[kDirtyRight] = width;
        words_[kDirtyBottom] = height;
    }
    return pixels_.data();
}

void PageLink::unlock_frame(std::span<const Rect> changed) {
    Rect whole{0, 0, words_[kFrameWidth], words_[kFrameHeight]};
    Rect area;
    for (const Rect& r : changed) area = area.unite(r.intersect(whole));
    if (!area.empty()) {
        Rect dirty{words_[kDirtyLeft], words_[kDirtyTop], words_[kDirtyRight], words_[kDirtyBottom]};
        dirty = dirty.unite(area);
        words_[kDirtyLeft] = dirty.left;
        words_[kDirtyTop] = dirty.top;
        words_[kDirtyRight] = dirty.right;
        words_[kDirtyBottom] = dirty.bottom;
        store(words_[kVersion], words_[kVersion] + 1);
    }
    store(words_[kLock], 0);
}

void PageLink::set_title(std::string_view utf8) {
    std::string title(utf8);
    MAIN_THREAD_EM_ASM({ VornPage.setTitle(UTF8ToString($0)); }, title.c_str());
}

void PageLink::copy_png(std::vector<uint8_t> png) {
    MAIN_THREAD_EM_ASM({ VornPage.copyPng(new Uint8Array(wasmMemory.buffer, $0, $1).slice()); }, png.data(),
                       png.size());
}

void PageLink::copy_text(std::string_view utf8) {
    std::string text(utf8);
    MAIN_THREAD_EM_ASM({ VornPage.copyText(UTF8ToString($0)); }, text.c_str());
}

void PageLink::show_text_field(std::optional<Rect> field) {
    Rect r = field.value_or(Rect{});
    MAIN_THREAD_ASYNC_EM_ASM({ VornPage.showTextField($0, $1, $2, $3, $4); }, field ? 1 : 0, r.left, r.top, r.right,
                             r.bottom);
}

void PageLink::program_ended(int code) { MAIN_THREAD_EM_ASM({ VornPage.ended($0); }, code); }

}  // namespace platform
