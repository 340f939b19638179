/*
 * Reports a running script's messages and ends the running body or, by throwing RunEnded, the
 * whole run. Errors are printed before stop() parks pc at kStopPc, and currentLine() then falls
 * back on the saved index.
 */
#include "runtime/interpreter.h"

namespace tarvik {

void Interpreter::message(std::string_view line) { console.WriteText(line, true); }

void Interpreter::errorMessage(std::string_view line, std::string_view hint) {
  message(line);
  if (diagnostics) diagnostics->reportOne(Severity::Error, line, currentLine(), hint);
}

void Interpreter::runtimeError(std::string_view line, std::string_view hint) {
  errorMessage(line, hint);
  runtimeErrorSeen = true;
  stop();
}

void Interpreter::stop() {
  // A second stop, as when halt() follows an error, must not overwrite the saved index with
  // kStopPc.
  if (pc != kStopPc) stoppedPc = pc;
  pc = kStopPc;
  leaveBody = true;
}

void Interpreter::halt(int status) {
  exitCode = status;
  haltRequested = true;
  stop();
  throw RunEnded{};
}

void Interpreter::fatalError(std::string_view line) {
  runtimeError(line);
  throw RunEnded{};
}

uint32_t Interpreter::currentLine() const {
  if (!currentBody) return dataLine;
  int64_t at = pc == kStopPc ? stoppedPc : pc;
  if (at < 0 || at >= static_cast<int64_t>(currentBody->stmts.size())) return kNoLine;
  return currentBody->stmts[static_cast<size_t>(at)]->line;
}

}  // namespace tarvik
