/*
 * Finds the numeric arrays that a call's arguments name and writes results back into the
 * interpreter's array store. The operand lookups give null without printing anything, while
 * roomFor and the destination's name check print a message first. storeResult creates the
 * destination through createDestination and then copies the elements, so it replaces an array that
 * already has that name.
 */
#include "eval/builtins_matrix_support.h"

#include <algorithm>

#include "runtime/messages.h"
#include "runtime/interpreter.h"
#include "storage/array_store.h"
#include "storage/text.h"

namespace tarvik::matrix_builtins {

Value failure(std::string_view message) {
  emitMessageLine(message);
  return number(0);
}

const ArrayEntry* numericArray(Interpreter& in, const BuiltinArgs& args, size_t i) {
  const ArrayEntry* a = in.arrays.find(args.collectionName(i));
  return a != nullptr && !a->isString ? a : nullptr;
}

const ArrayEntry* numericMatrix(Interpreter& in, const BuiltinArgs& args, size_t i) {
  const ArrayEntry* a = numericArray(in, args, i);
  return a != nullptr && a->dims == 2 ? a : nullptr;
}

const ArrayEntry* numericVector(Interpreter& in, const BuiltinArgs& args, size_t i) {
  const ArrayEntry* a = numericArray(in, args, i);
  // Anything but two dimensions passes here, so an array satisfies either this test or
  // numericMatrix, not both.
  return a != nullptr && a->dims != 2 ? a : nullptr;
}

bool roomFor(const BuiltinArgs& args, size_t i, int64_t rows, int64_t cols) {
  if (fitsMatrix(rows, cols)) return true;
  emitMessageLine("Out of memory for array: " + trimSpaces(args.collectionName(i)));
  return false;
}

ArrayEntry* createDestination(Interpreter& in, const BuiltinArgs& args, size_t i, bool isVector,
                              int64_t rows, int64_t cols) {
  std::string name = trimSpaces(args.collectionName(i));
  // A name ending in "$" would make a text array, which can hold no result.
  if (name.empty() || name.back() == '$') {
    emitMessageLine("Invalid matrix destination: " + name);
    return nullptr;
  }
  // Upper bounds are inclusive, so 3 rows become the bounds 0 to 2.
  bool made = isVector ? in.arrays.dimArray(-1, name, 1, 0, rows - 1, 0, 0)
                       : in.arrays.dimArray(-1, name, 2, 0, rows - 1, 0, cols - 1);
  return made ? in.arrays.find(name) : nullptr;
}

bool storeResult(Interpreter& in, const BuiltinArgs& args, size_t i, const Matrix& m) {
  ArrayEntry* d = createDestination(in, args, i, m.isVector, m.rows, m.cols);
  if (d == nullptr) return false;
  // Copying the smaller of the two sizes keeps both buffers within their ends.
  std::copy_n(m.data.begin(), std::min(m.data.size(), d->numbers.size()), d->numbers.begin());
  return true;
}

}  // namespace tarvik::matrix_builtins
