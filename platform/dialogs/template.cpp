// The dialog template reader: a cursor over the bytes that refuses to step
// past their end, one helper per record, and a loop over the items.
#include "platform/dialogs/template.h"

#include "platform/windows/styles.h"

namespace platform {

namespace {

// A failed read is sticky: ok_ never returns to true, pos_ stays where it was, and later reads
// give zero or an empty string. Callers can therefore read a whole record and test ok() once at
// the end.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool at_end() const { return pos_ == bytes_.size(); }

    uint8_t byte() {
        if (!take(1)) return 0;
        return bytes_[pos_ - 1];
    }
    uint16_t word() {
        if (!take(2)) return 0;
        return uint16_t(bytes_[pos_ - 2] | bytes_[pos_ - 1] << 8);
    }
    int16_t short_() { return int16_t(word()); }
    uint32_t dword() {
        // Two statements fix the order of the reads, low word first: bytes 78 56 34 12 give
        // 0x5678, then 0x12345678.
        uint32_t lo = word();
        return lo | uint32_t(word()) << 16;
    }
    std::string string() {
        size_t end = pos_;
        while (end < bytes_.size() && bytes_[end] != 0) ++end;
        // A scan that reached the end found no zero. An empty string still consumes its one zero
        // byte.
        if (!ok_ || end == bytes_.size()) {
            ok_ = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), end - pos_);
        pos_ = end + 1;
        return s;
    }

private:
    bool take(size_t n) {
        // Compares with the bytes left; pos_ never exceeds the size, so the subtraction cannot
        // wrap.
        if (!ok_ || bytes_.size() - pos_ < n) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

bool known_class(uint8_t c) {
    return c == uint8_t(ControlClass::Button) || c == uint8_t(ControlClass::Edit) ||
           c == uint8_t(ControlClass::Static);
}

bool read_item(Cursor& in, DialogItem& item) {
    item.x = in.short_();
    item.y = in.short_();
    item.cx = in.short_();
    item.cy = in.short_();
    item.id = int16_t(in.word());
    item.style = in.dword();
    // The raw byte is kept for known_class to judge once the whole item is read; until then
    // item.control may hold none of the named values.
    uint8_t control = in.byte();
    item.control = ControlClass(control);
    item.text = in.string();
    return in.ok() && known_class(control) && item.cx >= 0 && item.cy >= 0;
}

bool read_header(Cursor& in, DialogTemplate& t, uint16_t& count) {
    t.style = in.dword();
    count = in.word();
    t.x = in.short_();
    t.y = in.short_();
    t.cx = in.short_();
    t.cy = in.short_();
    t.menu = in.string();
    t.class_name = in.string();
    t.caption = in.string();
    // Without the flag these fields take no bytes, and the first item starts right after the
    // caption.
    if (t.style & DS_SETFONT) {
        t.point_size = in.word();
        t.face = in.string();
        if (t.point_size == 0 || t.face.empty()) return false;
    }
    return in.ok() && t.cx >= 0 && t.cy >= 0;
}

}  // namespace

std::optional<DialogTemplate> parse_dialog_template(std::span<const uint8_t> bytes) {
    Cursor in(bytes);
    DialogTemplate t;
    uint16_t count = 0;
    if (!read_header(in, t, count)) return std::nullopt;
    for (uint16_t i = 0; i < count; ++i) {
        DialogItem item;
        // The count is only a claim, up to 65535; the first item that runs past the bytes ends the
        // loop.
        if (!read_item(in, item)) return std::nullopt;
        t.items.push_back(std::move(item));
    }
    if (!in.at_end()) return std::nullopt;
    return t;
}

}  // namespace platform
