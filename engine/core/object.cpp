/*
 * Maps handles to live objects through a slot table: construction takes a freed slot or appends
 * one, destruction returns it under a new generation, and resolve() compares generations.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
    // Index of the next free slot; 0 ends the list.
    std::uint32_t nextFree = 0;
};

// Slot 0 stays unused so that the zero handle is always empty.
struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);
    std::uint32_t freeHead = 0;
};

Table& table() {
    static Table t;
    return t;
}

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, so the result must be released with free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

Object::Object() {
    Table& t = table();
    std::uint32_t index;
    if (t.freeHead != 0) {
        index = t.freeHead;
        t.freeHead = t.slots[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
}

// Runs after derived destructors, so handles still resolve while those execute.
Object::~Object() {
    Table& t = table();
    Slot& slot = t.slots[handle_.index];
    slot.object = nullptr;
    // With slot 3 at generation 1, this makes it 2: the next object made gets {3, 2} and an old
    // {3, 1} resolves to nullptr.
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;  // wrapped: skip the value no handle may carry
    slot.nextFree = t.freeHead;
    t.freeHead = handle_.index;
}

Object* Object::resolve(Handle h) {
    const Table& t = table();
    if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[h.index];
    return slot.generation == h.generation ? slot.object : nullptr;
}

void throwMissingReference(const std::type_info& type) {
    throw MissingReference("call through an empty reference to " + readableTypeName(type));
}

}  // namespace engine
