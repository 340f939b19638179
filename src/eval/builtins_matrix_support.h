#pragma once
// What the MX functions share: finding their operand arrays by name,
// reporting a failure (one message line, result 0) and creating their
// destination arrays with lower bounds 0.
#include <string>
#include <string_view>
#include <vector>

#include "eval/builtins.h"
#include "numeric/matrix.h"

namespace tarvik {

class Interpreter;
struct ArrayEntry;

namespace matrix_builtins {

inline Value number(double x) { return Value::ofNumber(x); }

// Writes the message line; the call then gives 0.
Value failure(std::string_view message);

// The array argument i names, when it exists and holds numbers.
const ArrayEntry* numericArray(Interpreter& in, const BuiltinArgs& args, size_t i);
// ... and has two dimensions, or one.
const ArrayEntry* numericMatrix(Interpreter& in, const BuiltinArgs& args, size_t i);
const ArrayEntry* numericVector(Interpreter& in, const BuiltinArgs& args, size_t i);

// Creates (or re-creates) the destination named by argument i as zeros with
// lower bounds 0: a vector of `rows` elements, or a rows x cols matrix. Null
// after a message when the name cannot hold numbers or the store refuses.
ArrayEntry* createDestination(Interpreter& in, const BuiltinArgs& args, size_t i, bool isVector,
                              int64_t rows, int64_t cols);
// Creates the destination with the result's shape and elements.
bool storeResult(Interpreter& in, const BuiltinArgs& args, size_t i, const Matrix& m);
// False after the store's out-of-memory message when a rows x cols result
// for argument i could never be stored.
bool roomFor(const BuiltinArgs& args, size_t i, int64_t rows, int64_t cols);

}  // namespace matrix_builtins

// The linear-algebra functions, appended to the matrix family's list.
const std::vector<BuiltinEntry>& matrixAlgebraBuiltins();

}  // namespace tarvik
