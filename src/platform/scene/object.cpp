/*
 * Gives each object a table slot and resolves handles back to live objects. The constructor reuses
 * the last freed slot or appends one. The destructor empties the slot and raises its generation,
 * so Lookup rejects older handles.
 */
#include "platform/scene/object.h"

namespace glint {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
    std::vector<uint32_t> freeList;
    uint64_t nextId = 1;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    Table& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
    instanceId_ = t.nextId++;
}

Object::~Object() {
    Table& t = table();
    Slot& s = t.slots[handle_.index];
    s.object = nullptr;
    // A slot freed at generation 1 is reissued at 2, so a handle still holding 1 no longer
    // matches.
    ++s.generation;
    t.freeList.push_back(handle_.index);
    ++freedCounter_;
}

void Object::ReserveSlots(std::size_t more) {
    Table& t = table();
    t.slots.reserve(t.slots.size() + more);
    // Freed indices cannot outnumber slots, so destructors can push without allocating until the
    // slots outgrow this.
    t.freeList.reserve(t.slots.capacity());
}

Object* Object::Lookup(Handle h) {
    if (h.index == 0) return nullptr;
    Table& t = table();
    if (h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace glint
