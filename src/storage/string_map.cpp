/*
 * Stores text pairs in a flat slot vector, placing each key at its hash position or in the next
 * free slot after it, wrapping at the end. The rule everything depends on is that no empty slot
 * lies between a key's home position and its actual one, since find gives up at the first empty
 * slot. Both grow and remove re-place entries to keep it.
 */
#include "storage/string_map.h"

namespace tarvik {

StringMap::StringMap() : slots_(64) {}

uint32_t StringMap::hash(std::string_view key) {
  uint32_t h = 2166136261u;
  for (unsigned char c : key) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

void StringMap::set(std::string_view key, std::string_view value) {
  // The growth test is made on every call, also when the key is already present.
  if (count_ * 10 >= capacity() * 7) grow();
  size_t cap = slots_.size();
  size_t i = hash(key) % cap;
  while (slots_[i].occupied) {
    if (slots_[i].key == key) {
      slots_[i].value = value;
      return;
    }
    i = (i + 1) % cap;
  }
  slots_[i].key = key;
  slots_[i].value = value;
  slots_[i].occupied = true;
  ++count_;
}

void StringMap::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_ = std::vector<Slot>(old.size() * 2);
  count_ = 0;
  size_t cap = slots_.size();
  // Home positions depend on the capacity, so every entry is placed anew, in old slot order, which
  // decides who wins a collision.
  for (Slot& s : old) {
    if (!s.occupied) continue;
    size_t i = hash(s.key) % cap;
    while (slots_[i].occupied) i = (i + 1) % cap;
    slots_[i] = std::move(s);
    ++count_;
  }
}

int64_t StringMap::find(std::string_view key) const {
  size_t cap = slots_.size();
  if (cap == 0) return -1;
  size_t home = hash(key) % cap;
  size_t i = home;
  do {
    if (!slots_[i].occupied) return -1;
    if (slots_[i].key == key) return static_cast<int64_t>(i);
    i = (i + 1) % cap;
  } while (i != home);
  return -1;
}

std::string StringMap::get(std::string_view key) const {
  int64_t i = find(key);
  return i < 0 ? std::string() : slots_[i].value;
}

bool StringMap::contains(std::string_view key) const { return find(key) >= 0; }

void StringMap::remove(std::string_view key) {
  if (count_ == 0) return;
  int64_t hit = find(key);
  if (hit < 0) return;
  size_t cap = slots_.size();
  // Just emptying the slot would hide later keys that had probed past it.
  slots_[hit] = Slot{};
  --count_;
  // Re-insert the rest of the probe run so every key stays reachable from its home slot.
  for (size_t i = (hit + 1) % cap; slots_[i].occupied; i = (i + 1) % cap) {
    Slot moved = std::move(slots_[i]);
    slots_[i] = Slot{};
    // set counts the entry again. It cannot grow the table here, as the count is already below
    // what it was before the removal, so cap stays correct.
    --count_;
    set(moved.key, moved.value);
  }
}

void StringMap::forEachSlot(const std::function<void(const Slot&)>& visit) const {
  for (const Slot& s : slots_)
    if (s.occupied) visit(s);
}

}  // namespace tarvik
