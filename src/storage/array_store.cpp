/*
 * Creates, resizes, edits and removes script arrays, whose elements lie in one flat vector, row
 * after row for two dimensions. Names resolve to ids that index a deque of entries, and an erased
 * array keeps its entry with exists set to false. Creation and resizing validate the bounds, build
 * new storage on the side and only then change the entry, so a refused request leaves the old
 * array intact. Failures are reported as message lines rather than thrown.
 */
#include "storage/array_store.h"

#include <algorithm>
#include <new>
#include <string>

#include "runtime/messages.h"
#include "storage/text.h"

namespace tarvik {

namespace {

// Largest element count one array may have. Far above what a teaching
// script needs, low enough that DIM a(1E12) is refused instead of taking
// the machine down.
constexpr int64_t kMaxElements = int64_t{1} << 27;

// upper - lower + 1 without overflow, in a wider type.
__int128 extent(int64_t lower, int64_t upper) {
  // Widening the first operand makes the whole expression 128-bit, so even the full int64_t range
  // gives 2^64 rather than overflowing.
  return static_cast<__int128>(upper) - lower + 1;
}

// Element count of a shape whose bounds were already checked, or -1 when it
// exceeds the limit.
int64_t checkedCount(int64_t dims, int64_t lower1, int64_t upper1, int64_t lower2, int64_t upper2) {
  __int128 rows = extent(lower1, upper1);
  // Testing the rows before multiplying keeps the product at or below 2^27 * 2^64, well inside 128
  // bits. Two dimensions of 20000 each pass this test, but their 400000000 elements exceed the
  // 134217728 allowed and give -1.
  if (rows > kMaxElements) return -1;
  __int128 total = dims == 2 ? rows * extent(lower2, upper2) : rows;
  return total > kMaxElements ? -1 : static_cast<int64_t>(total);
}

void reportOutOfMemory(std::string_view name) {
  emitMessageLine("Out of memory for array: " + std::string(name));
}

// Fresh element storage of one kind; the other vector is left empty.
bool allocate(bool isString, int64_t count, std::vector<double>& numbers,
              std::vector<SharedText>& texts) {
  // Running out of memory becomes a false result, which the callers turn into a message while the
  // existing array is still untouched.
  try {
    if (isString)
      texts.assign(static_cast<size_t>(count), SharedText());
    else
      numbers.assign(static_cast<size_t>(count), 0.0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void releaseStorage(ArrayEntry& a) {
  // Swapping with an empty temporary gives the memory back; clear() alone would keep the vector's
  // capacity.
  std::vector<double>().swap(a.numbers);
  std::vector<SharedText>().swap(a.texts);
}

}  // namespace

int ArrayStore::idFor(std::string_view name) {
  std::string key = nameKey(name);
  auto it = ids_.find(key);
  if (it != ids_.end()) return it->second;
  int id = static_cast<int>(arrays_.size());
  arrays_.emplace_back();
  ids_.emplace(std::move(key), id);
  return id;
}

// A lookup by name creates no id, and gives null both for an unknown name and for an erased array.
ArrayEntry* ArrayStore::find(std::string_view name) {
  auto it = ids_.find(nameKey(name));
  return it == ids_.end() ? nullptr : find(it->second);
}

bool ArrayStore::dimArray(int id, std::string_view name, int64_t dims, int64_t lower1,
                          int64_t upper1, int64_t lower2, int64_t upper2) {
  std::string trimmed = trimSpaces(name);
  // A negative id means the caller has not resolved the name yet.
  if (id < 0) id = idFor(trimmed);
  bool isString = endsInDollar(trimmed);

  if (dims == 2) {
    // Each dimension needs at least one element here; the empty shape is accepted for one
    // dimension only.
    if (upper1 < lower1 || upper2 < lower2) {
      emitMessageLine("Invalid 2D array bounds for " + std::string(trimmed));
      return false;
    }
  } else {
    // An empty one-dimensional array (upper = lower - 1) is allowed.
    if (extent(lower1, upper1) < 0) {
      emitMessageLine("Invalid array bounds for " + std::string(trimmed));
      return false;
    }
    // Unused second bounds are set to 0, so a one-dimensional entry has the same values whatever
    // the caller passed.
    lower2 = upper2 = 0;
  }

  int64_t count = checkedCount(dims, lower1, upper1, lower2, upper2);
  std::vector<double> numbers;
  std::vector<SharedText> texts;
  if (count < 0 || !allocate(isString, count, numbers, texts)) {
    reportOutOfMemory(trimmed);
    return false;
  }

  // Nothing below can be refused, so the entry changes from the old shape to the new one as a
  // whole. Both vectors are replaced, which also drops the old elements when the array existed
  // before.
  ArrayEntry& a = arrays_[id];
  if (!a.exists) a.name = std::string(trimmed);  // a re-created array keeps its first spelling
  a.exists = true;
  a.isString = isString;
  a.dims = dims == 2 ? 2 : 1;
  a.lower1 = lower1;
  a.upper1 = upper1;
  a.lower2 = lower2;
  a.upper2 = upper2;
  a.numbers = std::move(numbers);
  a.texts = std::move(texts);
  return true;
}

// Without preserve, or when the array does not exist, this hands over to dimArray and the elements
// start fresh. With preserve, the lower bounds, element kind and number of dimensions stay as they
// are and only the upper bounds move.
bool ArrayStore::redimArray(int id, std::string_view name, bool preserve, int64_t dims,
                            int64_t upper1, int64_t upper2) {
  if (dims != 2) upper2 = 0;
  if (upper1 < 0 || (dims == 2 && upper2 < 0)) {
    emitMessageLine("Illegal function call (negative array size): " + std::string(name));
    return false;
  }
  if (id < 0) id = idFor(name);
  ArrayEntry* a = find(id);
  // A missing array is created with lower bounds of 0, even when preserve was asked for.
  if (!a) return dimArray(id, name, dims, 0, upper1, 0, upper2);
  if (!preserve)
    return dimArray(id, name, dims, a->lower1, upper1, dims == 2 ? a->lower2 : 0, upper2);

  if (dims != a->dims) {
    emitMessageLine("Cannot change dimensions with REDIM PRESERVE: " + std::string(name));
    return false;
  }
  bool badBounds = dims == 2 ? (upper1 < a->lower1 || upper2 < a->lower2)
                             : extent(a->lower1, upper1) < 0;
  if (badBounds) {
    emitMessageLine("Invalid bounds in REDIM PRESERVE: " + std::string(name));
    return false;
  }

  // The entry's own lower bounds are used, so an array from 5 to 9 resized to an upper bound of 11
  // has 7 elements.
  int64_t newCount = checkedCount(dims, a->lower1, upper1, a->lower2, upper2);
  std::vector<double> numbers;
  std::vector<SharedText> texts;
  if (newCount < 0 || !allocate(a->isString, newCount, numbers, texts)) {
    reportOutOfMemory(name);
    return false;
  }

  // Copy the part of every row that both shapes share, at the same row and column.
  int64_t oldRows = a->upper1 - a->lower1 + 1;
  int64_t newRows = upper1 - a->lower1 + 1;
  int64_t oldCols = a->columns();
  int64_t newCols = dims == 2 ? upper2 - a->lower2 + 1 : 1;
  int64_t rows = std::min(oldRows, newRows);
  int64_t cols = std::min(oldCols, newCols);
  for (int64_t r = 0; r < rows; ++r) {
    for (int64_t c = 0; c < cols; ++c) {
      // The offsets differ as soon as the column count does. Growing 3 columns to 4 moves row 1,
      // column 2 from 1*3+2 = 5 to 1*4+2 = 6, so a straight block copy would scramble the rows.
      // Elements beyond the old shape keep the 0 or empty text from allocate.
      size_t from = static_cast<size_t>(r * oldCols + c);
      size_t to = static_cast<size_t>(r * newCols + c);
      if (a->isString)
        texts[to] = std::move(a->texts[from]);
      else
        numbers[to] = a->numbers[from];
    }
  }
  a->numbers = std::move(numbers);
  a->texts = std::move(texts);
  a->upper1 = upper1;
  a->upper2 = upper2;
  return true;
}

void ArrayStore::eraseArray(int id, std::string_view name) {
  if (id < 0) {
    auto it = ids_.find(nameKey(name));
    id = it == ids_.end() ? -1 : it->second;
  }
  ArrayEntry* a = find(id);
  if (!a) {
    emitMessageLine("Array not dimensioned in ERASE: " + std::string(name));
    return;
  }
  // The id and the entry remain, so a later dimArray with the same id brings the array back, with
  // the spelling used then.
  releaseStorage(*a);
  a->exists = false;
}

void ArrayStore::insertElement(ArrayEntry& a, int64_t index, double number, SharedText text) {
  if (a.dims != 1) return;
  int64_t n = a.count();
  // An index before the first element inserts first, one past the end appends.
  __int128 wanted = static_cast<__int128>(index) - a.lower1;
  // For an array from 1 to 3, index 2 gives position 1, index 9 is cut to 3 and appends, and index
  // -4 is cut to 0. The comparison happens in 128 bits, before narrowing.
  int64_t p = wanted < 0 ? 0 : wanted > n ? n : static_cast<int64_t>(wanted);
  if (a.isString)
    a.texts.insert(a.texts.begin() + p, std::move(text));
  else
    a.numbers.insert(a.numbers.begin() + p, number);
  // The lower bound stays put, so elements from the insertion point on move up by one index.
  ++a.upper1;
}

void ArrayStore::deleteElement(ArrayEntry& a, int64_t index) {
  if (a.dims != 1) return;
  int64_t n = a.count();
  if (n <= 0) {
    emitMessageLine("Cannot delete from empty array");
    return;
  }
  // The position is computed in 128 bits because an extreme index minus the lower bound could
  // overflow int64_t.
  __int128 p = static_cast<__int128>(index) - a.lower1;
  if (p < 0 || p >= n) {
    emitMessageLine("Subscript out of range in DELETE");
    return;
  }
  // Removing the last element also frees the storage. The array still exists, with its upper bound
  // one below the lower, so insertElement can fill it again.
  if (n == 1) {
    releaseStorage(a);
  } else if (a.isString) {
    a.texts.erase(a.texts.begin() + static_cast<int64_t>(p));
  } else {
    a.numbers.erase(a.numbers.begin() + static_cast<int64_t>(p));
  }
  --a.upper1;
}

void ArrayStore::clear() {
  // Ids stay valid: statements resolved them before the run.
  for (ArrayEntry& a : arrays_) {
    // Entries are marked as missing rather than removed, because removing them would shift the
    // positions that ids refer to.
    if (!a.exists) continue;
    releaseStorage(a);
    a.exists = false;
  }
}

}  // namespace tarvik
