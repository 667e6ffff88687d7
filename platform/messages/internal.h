// What the queue shares with the window manager, the menu tracker and the
// hosts' start-up code.
#pragma once

#include <deque>
#include <functional>

#include "platform/host/host.h"
#include "platform/messages/messages.h"

namespace platform {

// Window-manager events (move, resize, minimise, restore, activation, the
// keyboard going to another program, a new screen size) are acted on when
// they reach the front of the input stream; the others become messages. Implemented in input.cpp.
bool is_window_manager_event(const HostEvent& ev);
void handle_window_manager_event(const HostEvent& ev);
// Turns an input event into the message it is now, with no side effect.
// False when it has no live, enabled window to go to and is dropped.
bool convert_input(const HostEvent& ev, MSG& out);
// Records a retrieved key or mouse message in the key state.
void note_retrieved_input(const MSG& msg, uint32_t ch);
// Records an event as it arrives from the host (the asynchronous key state).
void note_arrived_input(const HostEvent& ev);
// The character that a key event types, when the host did not say.
uint32_t key_char(UINT vk, bool shift, bool ctrl);

// Timers: the earliest due time, and taking a due timer as a WM_TIMER.
Millis next_timer_due();  // kWaitForever when none is set
bool take_timer(HWND filter, MSG& out, bool remove);
void kill_timers_of(HWND hwnd);
size_t live_timers();

// A mouse button that the window system took over (it moves or sizes a
// window): it comes up in both key states, with no message.
void let_button_go(UINT vk);

// Forgets a window that is being destroyed as the capture or focus window.
void forget_input_window(HWND hwnd);
void reset_input();
void reset_timers();

// Drops what the queue holds for a window that is being destroyed.
void forget_window_messages(HWND hwnd);

// True once the host has said that no more events will come.
bool host_ended();

// Puts a message at the front of the posted queue (the characters that
// TranslateMessage makes come before anything else).
void post_front(const MSG& msg);

// Tests may watch every call into a window procedure: the observer hears of
// each message before the procedure runs (after = false) and once it has
// returned (after = true), nested calls included.
using MessageObserver = std::function<void(HWND, UINT, WPARAM, LPARAM, bool after)>;
MessageObserver& message_observer();

// Clears the queue, the quit request and the input state, for tests.
void reset_queue();

// The time of the message last retrieved, and the host's clock.
Millis now_ms();

}  // namespace platform

namespace platform {
// An input event that reaches no live, enabled window: a click on a window
// that a modal dialog disabled brings the dialog forward, and a release
// lets its button or key go all the same.
void drop_input(const HostEvent& ev);
}  // namespace platform
