// The DATA pool, READ and RESTORE.
#include <cmath>
#include <string>

#include "numeric/convert.h"
#include "eval/evaluator.h"
#include "exec/data.h"
#include "exec/handlers.h"
#include "runtime/interpreter.h"

namespace tarvik {

namespace {

bool fail(Interpreter& in, const std::string& line) {
  in.runtimeError(line);
  return true;
}

// One indexed READ target; true after a runtime error.
bool readIntoElement(Interpreter& in, const ReadTarget& t, const Value& item) {
  const std::string& name = t.name.name;
  if (!in.arrays.find(t.name.arrayId)) return fail(in, "Runtime error: Undefined array in READ: " + name);
  int64_t i = evaluateWhole(in, t.index1.get());
  int64_t j = 0;
  if (t.index2) {
    const ArrayEntry* array = in.arrays.find(t.name.arrayId);
    if (!array || array->dims < 2) return fail(in, "Runtime error: Array is not 2D in READ: " + name);
    j = evaluateWhole(in, t.index2.get());
  }
  // The index expressions may have called a FUNCTION that changed the array.
  ArrayEntry* array = in.arrays.find(t.name.arrayId);
  if (!array) return fail(in, "Runtime error: Undefined array in READ: " + name);
  bool inside = array->inBounds1(i) && (!t.index2 || (array->dims == 2 && array->inBounds2(j)));
  if (!inside) return fail(in, "Runtime error: Subscript out of range in READ: " + name);
  int64_t offset = t.index2 ? array->offset(i, j) : array->offset(i);
  if (array->isString)
    array->texts[offset] = item.isText() ? item.sharedText() : SharedText(valueToText(item));
  else
    array->numbers[offset] = item.number;
  return false;
}

}  // namespace

void buildDataPool(Interpreter& in, ParsedProgram& program) {
  in.dataPool.clear();
  in.dataPos = 0;
  for (size_t i = 0; i < program.dataExprs.size(); ++i) {
    const ExprPtr& expr = program.dataExprs[i];
    if (!expr) continue;  // an item that failed to parse
    in.dataLine = i < program.dataLines.size() ? program.dataLines[i] : kNoLine;
    in.dataPool.push_back(evaluate(in, expr.get()));
  }
  in.dataLine = kNoLine;
  program.dataExprs.clear();
  // An item's error must not keep the program from starting.
  in.leaveBody = false;
  in.pc = 0;
}

bool execRead(Interpreter& in, const ReadStmt& s) {
  for (const ReadTarget& t : s.targets) {
    if (in.dataPos < 0 || in.dataPos >= static_cast<int64_t>(in.dataPool.size()))
      return fail(in, "Runtime error: Out of DATA");
    const Value& item = in.dataPool[in.dataPos++];
    if (t.index1) {
      if (readIntoElement(in, t, item)) return true;
    } else if (item.isText()) {
      // The variable's kind is not checked: a text read into a numeric variable stays text.
      in.vars.storeText(t.name.slot, item.sharedText());
    } else {
      in.vars.store(t.name.slot, item);
    }
  }
  return false;
}

bool execRestore(Interpreter& in, const RestoreStmt& s) {
  if (s.label.empty()) {
    in.dataPos = 0;
    return false;
  }
  std::string count = in.program ? in.program->dataLabelIndex.get(s.label) : std::string();
  if (count.empty()) return fail(in, "Runtime error: Undefined DATA label in RESTORE: " + s.label);
  in.dataPos = static_cast<int64_t>(std::llround(textToNumber(count)));
  return false;
}

}  // namespace tarvik
