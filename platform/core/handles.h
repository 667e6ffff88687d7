// A table of objects named by checked handles. A handle packs a slot number,
// the slot's generation and a tag for the kind of table into one value, so a
// stale or forged handle is recognised and refused instead of followed.
#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// Tags keep the handle spaces of different tables apart.
enum class HandleTag : uint32_t { Memory = 1, Gdi = 2, Window = 3, Menu = 4, Instance = 5, Proc = 6, Resource = 7, Dc = 8 };

struct HandleBits {
    static constexpr uint32_t kSlotBits = 16;
    static constexpr uint32_t kGenBits = 12;
    static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
    static constexpr uint32_t kGenMask = (1u << kGenBits) - 1;

    static uint32_t pack(HandleTag tag, uint32_t slot, uint32_t gen) {
        return (static_cast<uint32_t>(tag) << (kSlotBits + kGenBits)) | ((gen & kGenMask) << kSlotBits) | (slot + 1);
    }
};

template <class T>
class HandleTable {
public:
    explicit constexpr HandleTable(HandleTag tag) : tag_(tag) {}

    // Stores an object and returns its handle value, or 0 when the table is full.
    uint32_t add(T value) {
        uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            if (slots_.size() >= HandleBits::kSlotMask) return 0;
            slot = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
            slot_count_ = static_cast<uint32_t>(slots_.size());
        }
        Slot& s = slots_[slot];
        s.value.emplace(std::move(value));
        ++live_;
        s.handle = HandleBits::pack(tag_, slot, s.generation);
        return s.handle;
    }

    // The object a handle names, or null for 0, a freed handle, a handle of
    // another table, or one never issued.
    T* get(uint32_t handle) {
        Slot* s = find(handle);
        return s ? &*s->value : nullptr;
    }
    const T* get(uint32_t handle) const { return const_cast<HandleTable*>(this)->get(handle); }

    // Frees the slot a handle names. Returns false when it names nothing.
    bool remove(uint32_t handle) {
        Slot* s = find(handle);
        if (!s) return false;
        s->value.reset();
        s->handle = 0;
        s->generation = (s->generation + 1) & HandleBits::kGenMask;
        free_.push_back(static_cast<uint32_t>(s - slots_.data()));
        --live_;
        return true;
    }

    size_t live() const { return live_; }

    // Calls fn(handle, object) for every live object.
    template <class Fn>
    void for_each(Fn&& fn) {
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].value) fn(HandleBits::pack(tag_, i, slots_[i].generation), *slots_[i].value);
    }

private:
    // A live slot holds the handle it was issued under, which carries the
    // table's tag and the slot's generation; a free slot holds 0. One
    // compare therefore refuses 0, stale handles and those of other tables.
    struct Slot {
        uint32_t handle = 0;
        uint32_t generation = 0;
        std::optional<T> value;
    };

    Slot* find(uint32_t handle) {
        uint32_t slot = (handle & HandleBits::kSlotMask) - 1;  // 0 wraps round and is refused
        if (slot >= slot_count_) return nullptr;
        Slot& s = slots_[slot];
        return s.handle == handle ? &s : nullptr;
    }

    HandleTag tag_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    uint32_t slot_count_ = 0;
    size_t live_ = 0;
};

// Conversions between handle values and the API's opaque handle types.
template <class H>
inline H to_handle(uint32_t value) {
    return reinterpret_cast<H>(static_cast<uintptr_t>(value));
}
template <class H>
inline uint32_t from_handle(H handle) {
    uintptr_t v = reinterpret_cast<uintptr_t>(handle);
    return v > UINT32_MAX ? 0 : static_cast<uint32_t>(v);
}

}  // namespace platform
