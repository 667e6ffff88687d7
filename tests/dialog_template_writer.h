// Writes a dialog template in the binary form its reader takes, so tests and
// the fuzz target can build inputs and check that what was read writes back
// to the very same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialogs/template.h"
#include "platform/windows/styles.h"

inline std::vector<uint8_t> write_dialog_template(const platform::DialogTemplate& t) {
    std::vector<uint8_t> out;
    auto word = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto dword = [&](uint32_t v) {
        word(v & 0xFFFF);
        word(v >> 16);
    };
    auto string = [&](const std::string& s) {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    };
    dword(t.style);
    word(uint32_t(t.items.size()));
    for (int16_t v : {t.x, t.y, t.cx, t.cy}) word(uint16_t(v));
    string(t.menu);
    string(t.class_name);
    string(t.caption);
    if (t.style & DS_SETFONT) {
        word(t.point_size);
        string(t.face);
    }
    for (const platform::DialogItem& item : t.items) {
        for (int16_t v : {item.x, item.y, item.cx, item.cy}) word(uint16_t(v));
        word(uint16_t(item.id));
        dword(item.style);
        out.push_back(uint8_t(item.control));
        string(item.text);
    }
    return out;
}
