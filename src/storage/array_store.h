#pragma once
// Every array of the running script, found by name (case and surrounding
// spaces ignored). Names get a stable id once, before the run, so statements
// reach their arrays without searching; an id may stand for an array that
// does not exist (yet, or any more).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <deque>
#include <vector>

#include "runtime/shared_text.h"

namespace tarvik {

struct ArrayEntry {
  std::string name;  // as written when created, trimmed
  bool exists = false;
  bool isString = false;
  int64_t dims = 1;
  int64_t lower1 = 0, upper1 = -1;
  int64_t lower2 = 0, upper2 = 0;
  std::vector<double> numbers;
  std::vector<SharedText> texts;

  int64_t count() const {
    int64_t rows = upper1 - lower1 + 1;
    return dims == 2 ? rows * (upper2 - lower2 + 1) : rows;
  }
  int64_t columns() const { return dims == 2 ? upper2 - lower2 + 1 : 1; }
  bool inBounds1(int64_t i) const { return i >= lower1 && i <= upper1; }
  bool inBounds2(int64_t j) const { return j >= lower2 && j <= upper2; }
  int64_t offset(int64_t i) const { return i - lower1; }
  int64_t offset(int64_t i, int64_t j) const { return (i - lower1) * (upper2 - lower2 + 1) + (j - lower2); }
};

class ArrayStore {
 public:
  // The id of a name (trimmed, lower-cased); made on first use.
  int idFor(std::string_view name);
  ArrayEntry* find(int id) { return id >= 0 && arrays_[id].exists ? &arrays_[id] : nullptr; }
  // The entry of an id, existing or not; it stays where it is for the run.
  ArrayEntry* entry(int id) { return &arrays_[id]; }
  ArrayEntry* find(std::string_view name);  // by name at run time

  // Creates or re-creates an array; false after printing "Invalid array bounds for ..."
  bool dimArray(int id, std::string_view name, int64_t dims, int64_t lower1, int64_t upper1,
                int64_t lower2, int64_t upper2);
  bool redimArray(int id, std::string_view name, bool preserve, int64_t dims, int64_t upper1,
                  int64_t upper2);
  void eraseArray(int id, std::string_view name);  // message when missing, never stops
  static void insertElement(ArrayEntry& a, int64_t index, double number, SharedText text);
  static void deleteElement(ArrayEntry& a, int64_t index);  // messages, never stops
  void clear();  // CLEAR: every array is gone

 private:
  std::deque<ArrayEntry> arrays_;  // deque: entries never move
  std::unordered_map<std::string, int> ids_;
};

}  // namespace tarvik
