/*
 * Keeps the script's dictionaries in a list and runs each key operation on the table that findDict
 * returns. A dictionary must be defined before use: most operations print a message when it is
 * missing, while hasKey just answers false. Listing keys goes through ArrayStore, which creates
 * the destination array that is then filled from the table.
 */
#include "storage/dict_store.h"

#include <string>

#include "runtime/messages.h"
#include "storage/text.h"

namespace tarvik {

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

void reportUndefined(std::string_view statement, std::string_view name) {
  emitMessageLine("Dictionary not defined in " + std::string(statement) + ": " + std::string(name));
}

}  // namespace

// Searches linearly and gives null when nothing matches. The pointer stays good while other
// dictionaries are added, because the list holds owning pointers and not the entries themselves.
DictStore::Entry* DictStore::findDict(std::string_view name) {
  std::string wanted = trimSpaces(name);
  for (auto& entry : entries_)
    if (sameName(entry->name, wanted)) return entry.get();
  return nullptr;
}

void DictStore::defineDict(std::string_view name) {
  if (Entry* existing = findDict(name)) {
    // A new table also returns to the starting 64 slots, so earlier growth no longer affects the
    // key order. The first spelling of the name is kept.
    existing->table = StringMap();
    return;
  }
  auto entry = std::make_unique<Entry>();
  entry->name = trimSpaces(name);
  entries_.push_back(std::move(entry));
}

int64_t DictStore::dictLength(std::string_view name) {
  Entry* d = findDict(name);
  if (!d) {
    reportUndefined("DLEN", name);
    return 0;
  }
  return d->table.count();
}

bool DictStore::hasKey(std::string_view name, std::string_view key) {
  Entry* d = findDict(name);
  return d && d->table.capacity() > 0 && d->table.contains(key);
}

void DictStore::removeKey(std::string_view name, std::string_view key) {
  Entry* d = findDict(name);
  if (!d) {
    reportUndefined("DDEL", name);
    return;
  }
  // A key that is not in the table is ignored without a message.
  d->table.remove(key);
}

void DictStore::clearDict(std::string_view name) {
  Entry* d = findDict(name);
  if (!d) {
    reportUndefined("DCLEAR", name);
    return;
  }
  d->table = StringMap();
}

bool DictStore::listKeys(std::string_view name, std::string_view arrayName, ArrayStore& arrays) {
  Entry* d = findDict(name);
  if (!d) {
    reportUndefined("DKEYS", name);
    return false;
  }
  std::string dest = trimSpaces(arrayName);
  // The name alone decides the element kind in dimArray, so this check guarantees that texts, not
  // numbers, is the vector filled below.
  if (dest.empty() || dest.back() != '$') {
    emitMessageLine("Expected destination string array in DKEYS: " + std::string(dest));
    return false;
  }
  // Any earlier array of that name is discarded; an empty dictionary gives 0 to -1.
  int id = arrays.idFor(dest);
  // Three keys give bounds 0 to 2. The visit below yields exactly count() slots, so next stays
  // within the new array.
  int64_t count = d->table.count();
  if (!arrays.dimArray(id, dest, 1, 0, count - 1, 0, 0)) return false;
  ArrayEntry* keys = arrays.find(id);
  size_t next = 0;
  // Slot order, which follows the keys' hash positions, not the order they were set in.
  d->table.forEachSlot([&](const StringMap::Slot& slot) { keys->texts[next++] = SharedText(slot.key); });
  return true;
}

}  // namespace tarvik
