/*
 * Converts between program, logical and device pixels at whole and fractional scales, and keeps
 * the list of outputs. Outputs::add ties each wl_output to the handlers at the end, which fill in
 * its record until on_done marks it complete and calls changed. first and scale_of pass over
 * records that are not done.
 */
#include "platform/host/wayland/outputs.h"

#include <algorithm>
#include <cmath>

namespace platform {

PixelScale PixelScale::whole(int scale) {
    scale = std::max(scale, 1);
    return PixelScale{scale, scale * 120};
}

// The scale comes in 120ths, and the block is the nearest whole scale, at least 1: 180 gives 240 /
// 120 = 2, and 150 gives 210 / 120 = 1.
PixelScale PixelScale::fractional(int scale120) {
    scale120 = std::max(scale120, 1);
    return PixelScale{std::max(1, (scale120 + 60) / 120), scale120};
}

// Rounds up so that the last program pixel still fits. At scale120 180 and block 2, 101 program
// pixels are 202 device pixels and 24419 / 180 = 135 logical; to_program turns 135 back into 24300
// / 240 = 101.
int PixelScale::to_logical(int program) const {
    if (integral()) return program;
    long device = long(program) * block;
    return int((device * 120 + scale120 - 1) / scale120);
}

int PixelScale::device_size(int logical) const {
    if (integral()) return logical * block;
    return int((long(logical) * scale120 + 60) / 120);
}

int PixelScale::to_program(int logical) const {
    if (integral()) return logical;
    return int(long(logical) * scale120 / (120L * block));
}

// Floor keeps a position just left of or above the origin negative: at scale120 180 and block 2,
// -0.5 becomes -0.375 and then -1, where truncation would give 0.
int PixelScale::program_at(double logical) const {
    return int(std::floor(logical * scale120 / (120.0 * block)));
}

// The nulls stand for the name and description events, which begin at version 4; registry_global
// binds at most 3.
const wl_output_listener Outputs::kListener = {on_geometry, on_mode, on_done, on_scale, nullptr, nullptr};

void Outputs::clear() {
    for (auto& o : outputs_)
        if (o->output) wl_output_destroy(o->output);
    outputs_.clear();
}

void Outputs::add(wl_output* output, uint32_t name) {
    auto o = std::make_unique<Output>();
    o->owner = this;
    o->output = output;
    o->name = name;
    // The listener keeps the record's address, which stays the same when the vector grows because
    // the record is held by unique_ptr.
    wl_output_add_listener(output, &kListener, o.get());
    outputs_.push_back(std::move(o));
}

const Output* Outputs::named(uint32_t name) const {
    for (const auto& o : outputs_)
        if (o->name == name) return o.get();
    return nullptr;
}

bool Outputs::remove(uint32_t name) {
    auto it = std::find_if(outputs_.begin(), outputs_.end(), [&](const auto& o) { return o->name == name; });
    if (it == outputs_.end()) return false;
    wl_output_destroy((*it)->output);
    outputs_.erase(it);
    if (changed) changed();
    return true;
}

const Output* Outputs::find(const wl_output* output) const {
    for (const auto& o : outputs_)
        if (o->output == output) return o.get();
    return nullptr;
}

const Output* Outputs::first() const {
    for (const auto& o : outputs_)
        if (o->done && o->width() > 0 && o->height() > 0) return o.get();
    return nullptr;
}

// The largest scale wins: outputs of scale 1 and 2 give 2. An empty list takes in each finished
// output, and with none the result is 1.
int Outputs::scale_of(const std::vector<wl_output*>& on) const {
    int scale = 0;
    for (const auto& o : outputs_) {
        if (!o->done) continue;
        if (on.empty() || std::find(on.begin(), on.end(), o->output) != on.end()) scale = std::max(scale, o->scale);
    }
    return std::max(scale, 1);
}

void Outputs::on_geometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                          const char*, int32_t transform) {
    static_cast<Output*>(data)->transform = transform;
}

void Outputs::on_mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    auto* o = static_cast<Output*>(data);
    o->mode_width = width;
    o->mode_height = height;
}

void Outputs::on_scale(void* data, wl_output*, int32_t factor) {
    static_cast<Output*>(data)->scale = std::max(factor, 1);
}

void Outputs::on_done(void* data, wl_output*) {
    auto* o = static_cast<Output*>(data);
    o->done = true;
    if (o->owner->changed) o->owner->changed();
}

}  // namespace platform
