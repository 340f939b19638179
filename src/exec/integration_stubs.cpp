// Weak stand-ins for pieces that are still being written; the real
// definitions replace them at link time. This file goes away once all land.
#include "eval/builtins.h"
#include "eval/random.h"
#include "numeric/complex.h"
#include "numeric/print_using.h"
#include "numeric/rational.h"
#include "parser/parser.h"

#define WEAK __attribute__((weak))

namespace tarvik {
WEAK int ParsedProgram::findProc(std::string_view) const { return -1; }
WEAK ParsedProgram parseProgram(const std::vector<Token>&, Console&) { return {}; }
}  // namespace tarvik
