// The text of frames and menus, set by the platform's own text code in the
// system font (the bold "System" face at 10 points, as the old desktop drew
// its captions and menus), without anti-aliasing.
//
// Each call makes its font and a device context on the surface and lets
// both go before it returns, so the chrome never shows up among the
// program's live objects.
#include <memory>

#include "platform/display/display.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/text.h"
#include "platform/windows/chrome.h"

namespace platform::chrome {

namespace {

constexpr const char* kFace = "System";
constexpr int kPointSize = 10;

// A DC drawing on a surface with the chrome's font selected.
class ChromeDc {
public:
    ChromeDc(std::shared_ptr<Surface> surface, const Rect& clip)
        : hdc_(create_dc(DeviceContext::Kind::Memory, nullptr, std::move(surface), 0, 0, clip)),
          font_(create_dialog_font(kFace, kPointSize, FW_BOLD)) {
        if (hdc_ && font_) old_ = SelectObject(hdc_, font_);
    }
    ~ChromeDc() {
        if (old_) SelectObject(hdc_, old_);
        if (hdc_) destroy_dc(hdc_);
        if (font_) DeleteObject(font_);
    }
    ChromeDc(const ChromeDc&) = delete;
    ChromeDc& operator=(const ChromeDc&) = delete;

    HDC get() const { return old_ ? hdc_ : nullptr; }

private:
    HDC hdc_;
    HFONT font_;
    HGDIOBJ old_ = nullptr;
};

// Measuring needs a DC but no pixels.
std::shared_ptr<Surface> measuring_surface() {
    static auto s = std::make_shared<Surface>(1, 1);
    return s;
}

}  // namespace

int text_width(std::string_view label) {
    if (label.empty()) return 0;
    ChromeDc dc(measuring_surface(), Rect{0, 0, 1, 1});
    if (!dc.get()) return 0;
    RECT r{0, 0, 0, 0};
    DrawText(dc.get(), label.data(), static_cast<int>(label.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

int text_height() {
    static int height = [] {
        ChromeDc dc(measuring_surface(), Rect{0, 0, 1, 1});
        TEXTMETRIC tm{};
        return dc.get() && GetTextMetrics(dc.get(), &tm) ? tm.tmHeight : 16;
    }();
    return height;
}

char mnemonic(std::string_view label) { return mnemonic_of(label); }

void draw_text(Surface& s, int x, int y, std::string_view label, Pixel colour, const Rect& clip) {
    if (label.empty()) return;
    // The DC draws on the caller's surface without owning it.
    std::shared_ptr<Surface> target(std::shared_ptr<Surface>(), &s);
    ChromeDc dc(target, clip.intersect(s.bounds()));
    if (!dc.get()) return;
    Rgb c = display().resolve(colour);
    SetTextColor(dc.get(), RGB(c.r, c.g, c.b));
    SetBkMode(dc.get(), TRANSPARENT);
    RECT r{x, y, s.width(), s.height()};
    DrawText(dc.get(), label.data(), static_cast<int>(label.size()), &r, DT_SINGLELINE | DT_NOCLIP);
}

}  // namespace platform::chrome
