#include "Platform/Core/Object.h"

#include <cassert>
#include <vector>

namespace Platform {
namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty
    std::vector<std::uint32_t> freeSlots;
    std::size_t alive = 0;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}
} // namespace

Object::Object() {
    auto& table = Table();
    std::uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    table.slots[index].object = this;
    id_ = {index, table.slots[index].generation};
    ++table.alive;
}

Object::~Object() {
    auto& table = Table();
    Slot& slot = table.slots[id_.index];
    assert(slot.object == this);
    slot.object = nullptr;
    ++slot.generation;  // every id handed out so far now resolves to nothing
    table.freeSlots.push_back(id_.index);
    --table.alive;
}

Object* Object::Resolve(ObjectId id) {
    const auto& slots = Table().slots;
    if (id.index == 0 || id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::AliveCount() { return Table().alive; }

} // namespace Platform
