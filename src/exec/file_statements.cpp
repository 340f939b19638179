// File channel statements. Data files are not available yet: every channel
// is closed, so OPEN fails and channel input/output reports the closed channel.
#include "eval/convert.h"
#include "eval/evaluator.h"
#include "exec/handlers.h"
#include "exec/interpreter.h"

namespace tarvik {

namespace {
bool closedChannel(Interpreter& in, const ExprNode* channel) {
  int64_t ch = evaluateWhole(in, channel);
  if (ch < 1 || ch > 32) in.runtimeError("Bad file number: #" + signPadded(ch));
  else in.runtimeError("File channel not open: #" + signPadded(ch));
  return true;
}
}  // namespace

bool execOpen(Interpreter& in, const OpenStmt& s) {
  std::string path = evaluate(in, s.fileName.get()).text;
  evaluate(in, s.channel.get());
  in.runtimeError("Cannot open file: " + path);
  return true;
}

bool execClose(Interpreter& in, const CloseStmt& s) {
  for (const ExprPtr& channel : s.channels) evaluate(in, channel.get());
  return false;
}

bool execFileOp(Interpreter& in, const TwoArgStmt& s) {
  if (s.op == 0) return closedChannel(in, s.arg1.get());
  evaluate(in, s.arg1.get());
  evaluate(in, s.arg2.get());
  return false;
}

bool execPrintToChannel(Interpreter& in, const PrintStmt& s) { return closedChannel(in, s.channel.get()); }

bool execInputFromChannel(Interpreter& in, const InputStmt& s) { return closedChannel(in, s.channel.get()); }

}  // namespace tarvik
