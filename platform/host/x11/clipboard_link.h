// The desktop clipboard on the X11 host: the CLIPBOARD selection owner on
// the host's display, which the host's event pump hands every event first.
// A field's paste asks another program that owns CLIPBOARD for its text,
// and waits for it at most kPasteWait, the host still serving the display.
#pragma once

#include <memory>

namespace platform {

class X11Host;
class ClipboardSelection;

class ClipboardLink {
public:
    explicit ClipboardLink(X11Host& host);
    ~ClipboardLink();
    // Gives the selection to a clipboard manager if one runs, and lets go.
    void close();

    static constexpr int kPasteWait = 1000;  // milliseconds

private:
    X11Host& host_;
    std::unique_ptr<ClipboardSelection> selection_;
};

}  // namespace platform
