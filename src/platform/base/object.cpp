/*
 * Gives each live object an id and turns ids back into pointers. Constructing an Object takes a
 * slot in one shared table, and destroying it frees the slot for reuse. Freeing also raises the
 * slot's generation, so older ids no longer match.
 */
#include "platform/base/object.h"

namespace eng {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty: index 0 means null
  std::vector<uint32_t> free;
  size_t live = 0;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

Object::Object() : id_(ObjectTable::add(this)) {}
Object::~Object() {
  ObjectTable::remove(id_);
}

Object* ObjectTable::get(ObjectId id) {
  Table& t = table();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

ObjectId ObjectTable::add(Object* o) {
  Table& t = table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].object = o;
  ++t.live;
  return {index, t.slots[index].generation};
}

void ObjectTable::remove(ObjectId id) {
  Table& t = table();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& s = t.slots[id.index];
  // A repeated remove stops here; otherwise the slot would be listed as free twice and given to
  // two objects.
  if (s.generation != id.generation) return;
  s.object = nullptr;
  // Once the object with id {5, 1} is gone, the next one to use slot 5 gets {5, 2}, and {5, 1}
  // reads as null.
  if (++s.generation == 0) s.generation = 1;  // never hand out generation 0 again
  t.free.push_back(id.index);
  --t.live;
}

size_t ObjectTable::liveCount() {
  return table().live;
}

}  // namespace eng
