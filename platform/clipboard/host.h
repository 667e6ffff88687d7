// What a host sees of the clipboard: a notice when its contents change, and
// the contents converted to the targets of the host's window system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"

namespace platform {

// The time (in the host's milliseconds) of the input event being handled.
// Hosts set it before dispatching an event, so that the clipboard can tell
// them which event made a change; 0 means no event is known.
void set_current_event_time(uint32_t time);
uint32_t current_event_time();

// Called when a CloseClipboard ends a session that changed the contents,
// with the time of the event being handled. One hook at a time; an empty
// function removes it.
using ClipboardChanged = std::function<void(uint32_t event_time)>;
void set_clipboard_changed_hook(ClipboardChanged hook);

// The targets the contents can be given as, best first: "image/png",
// "image/bmp" and "image/x-bmp" for a picture, "UTF8_STRING" and
// "text/plain" for text. Empty when the clipboard holds nothing usable.
std::vector<std::string> clipboard_targets();

// The contents as one target, or nothing when the target is unknown, the
// clipboard holds no data for it, or the data is malformed.
std::optional<std::vector<uint8_t>> clipboard_bytes(std::string_view target);

// The handle the clipboard holds in a format, whether or not it is open;
// NULL when it holds nothing (or only a handle freed behind its back).
HANDLE clipboard_handle(UINT format);

// Another program took the desktop's clipboard: what this one holds is freed,
// as if emptied. Ignored while the clipboard is open.
void clipboard_taken_away();

// The most of another program's text that a host takes for the clipboard;
// a longer text is cut here (a field holds far less).
constexpr size_t kMaxDesktopText = 1 << 16;

// Another program's text became the desktop's clipboard: what this one
// holds is freed, and the text (UTF-8, up to its first NUL, each character
// the program's set lacks as "?") is held as CF_TEXT, as if that program
// had put it there, so that a field pastes it. The hook is not called.
// Ignored while the clipboard is open.
void clipboard_offered_text(std::string_view utf8);

// Another program's text, asked for when a field pastes, on a desktop that
// gives it only when asked: the text (UTF-8) when another program owns the
// desktop's clipboard and gives text, nothing otherwise (no other program
// owns it, it holds no text, or its owner did not answer in time). A host
// whose desktop offers the text as it changes needs none. One hook at a
// time; an empty function removes it.
using DesktopText = std::function<std::optional<std::string>()>;
void set_desktop_text_hook(DesktopText hook);

// What a paste calls before it opens the clipboard: the text the hook gives
// replaces the contents, as clipboard_offered_text does; without text from
// the hook the contents stay. Nothing is asked while the clipboard is open.
void take_desktop_text();

// Frees the contents and closes the clipboard, for the end of a test or of
// the program. The hook is kept.
void reset_clipboard();

}  // namespace platform
