// The clipboard: who has it open, and the objects it holds by format.
//
// There is one clipboard and one thread, so "the caller" of the calls that
// take no window is whoever opened it; with the clipboard closed they fail.
#include "platform/clipboard/clipboard.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "platform/clipboard/host.h"
#include "platform/core/charset.h"
#include "platform/core/faults.h"
#include "platform/gdi/objects.h"
#include "platform/memory/blocks.h"
#include "platform/memory/memory.h"

namespace platform {

namespace {

enum class Holds { Block, Palette };

struct Format {
    UINT id;
    Holds holds;
    HANDLE data = nullptr;
};

struct Clipboard {
    std::optional<HWND> opener;  // set while open; NULL is the program itself
    bool changed = false;        // the contents changed since it was opened
    std::array<Format, 3> formats{{{CF_TEXT, Holds::Block}, {CF_DIB, Holds::Block}, {CF_PALETTE, Holds::Palette}}};
    ClipboardChanged hook;
    DesktopText desktop_text;
    uint32_t event_time = 0;
};

Clipboard& clipboard() {
    static Clipboard c;
    return c;
}

Format* find_format(UINT id) {
    for (Format& f : clipboard().formats)
        if (f.id == id) return &f;
    return nullptr;
}

bool names_kind(Holds holds, HANDLE data) {
    if (holds == Holds::Palette) return find_gdi<PaletteObject>(data) != nullptr;
    MemoryBlock* b = find_block(data);
    return b && !b->local;
}

// Frees what a format holds. A handle the program freed behind the
// clipboard's back names nothing any more, and is simply forgotten.
void release(Format& f) {
    if (!f.data) return;
    if (f.holds == Holds::Palette) {
        if (find_gdi<PaletteObject>(f.data)) gdi_objects().remove(from_handle(f.data));
    } else {
        GlobalFree(f.data);
    }
    f.data = nullptr;
}

void release_all() {
    for (Format& f : clipboard().formats) release(f);
}

}  // namespace

void set_current_event_time(uint32_t time) { clipboard().event_time = time; }
uint32_t current_event_time() { return clipboard().event_time; }

void set_clipboard_changed_hook(ClipboardChanged hook) { clipboard().hook = std::move(hook); }

void clipboard_taken_away() {
    if (clipboard().opener) return;
    release_all();
}

void clipboard_offered_text(std::string_view utf8) {
    if (clipboard().opener) return;
    release_all();
    std::string text;
    for (uint32_t c : decode_utf8(utf8.substr(0, utf8.find('\0')))) {
        unsigned char ch = char_of_unicode(c);
        text.push_back(static_cast<char>(ch ? ch : '?'));
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    char* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!p) {
        if (block) GlobalFree(block);
        return;
    }
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    find_format(CF_TEXT)->data = block;
}

void set_desktop_text_hook(DesktopText hook) { clipboard().desktop_text = std::move(hook); }

void take_desktop_text() {
    Clipboard& c = clipboard();
    if (c.opener || !c.desktop_text) return;
    if (std::optional<std::string> text = c.desktop_text()) clipboard_offered_text(*text);
}

void reset_clipboard() {
    release_all();
    clipboard().opener.reset();
    clipboard().changed = false;
}

// The handle of a format for the host's conversions, open or not.
HANDLE clipboard_handle(UINT format) {
    Format* f = find_format(format);
    return f && names_kind(f->holds, f->data) ? f->data : nullptr;
}

}  // namespace platform

using namespace platform;

BOOL OpenClipboard(HWND window) {
    Clipboard& c = clipboard();
    if (c.opener && *c.opener != window) return FALSE;
    if (ShouldFail(Fault::OpenClipboard)) return FALSE;
    if (!c.opener) c.changed = false;
    c.opener = window;
    return TRUE;
}

BOOL EmptyClipboard(void) {
    Clipboard& c = clipboard();
    if (!c.opener || ShouldFail(Fault::EmptyClipboard)) return FALSE;
    release_all();
    c.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    Clipboard& c = clipboard();
    Format* f = find_format(format);
    if (!c.opener || !f || !names_kind(f->holds, data)) return nullptr;
    // One object belongs to one format: held twice, it would be freed twice.
    for (const Format& other : c.formats)
        if (&other != f && other.data == data) return nullptr;
    if (f->data != data) release(*f);
    f->data = data;
    c.changed = true;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    if (!clipboard().opener) return nullptr;
    return clipboard_handle(format);
}

BOOL IsClipboardFormatAvailable(UINT format) { return clipboard_handle(format) != nullptr; }

BOOL CloseClipboard(void) {
    Clipboard& c = clipboard();
    if (!c.opener) return FALSE;
    c.opener.reset();
    if (c.changed) {
        c.changed = false;
        if (c.hook) c.hook(c.event_time);
    }
    return TRUE;
}
