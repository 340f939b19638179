#pragma once
// The state of one script run: name tables, stores, execution stacks.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "devices/console.h"
#include "devices/diagnostics.h"
#include "devices/file_channels.h"
#include "numeric/random.h"
#include "runtime/value.h"
#include "runtime/variables.h"
#include "parser/ast.h"
#include "storage/array_store.h"
#include "storage/dict_store.h"

namespace tarvik {

constexpr int64_t kStopPc = 99999999;

// Thrown to end the whole run at once, however deep in calls and expressions
// it is: SYSTEM, a runaway recursion, input that ended. The script run
// catches it and closes up as after any other end.
struct RunEnded {};

struct ForEntry {
  bool isForIn = false;
  bool numberVariable = false;  // a counting loop whose variable only holds numbers
  int32_t varSlot = -1;
  int32_t arrayId = -1;
  int64_t position = 0;
  double limit = 0;
  double step = 0;
  int64_t bodyStart = 0;
};

struct LoopEntry {
  uint8_t kind = 0;  // 0 WHILE/DO, 1 FOR
  int64_t exitIndex = 0;
};

struct GosubEntry {
  int64_t returnIndex = 0;
  size_t forDepth = 0;
  size_t loopDepth = 0;
};

struct SelectEntry {
  Value selector;
  bool matched = false;
};

// One active procedure call. The stack entries below the bases belong to
// the callers and are invisible to the call; the call's own are dropped when
// it ends.
struct CallFrame {
  int32_t procIndex = -1;
  size_t forBase = 0, loopBase = 0, selectBase = 0, gosubBase = 0;
  size_t savedBase = 0;  // the call's entries in savedLocals start here
};

// How the evaluator calls a user FUNCTION: the executor, which runs the
// bodies, sets these before the run.
struct ProcedureCalls {
  Value (*call)(Interpreter& in, int procIndex, std::span<Value> args) = nullptr;
  // A FUNCTION that takes and gives only numbers (see takesNumbers).
  double (*callWithNumbers)(Interpreter& in, int procIndex, const double* args) = nullptr;
};

class Interpreter {
 public:
  Interpreter(Console& console, bool batchMode) : console(console), batchMode(batchMode) {}

  Console& console;
  bool batchMode;
  ParsedProgram* program = nullptr;
  ProcedureCalls calls;

  VariableTable vars;
  ArrayStore arrays;
  DictStore dicts;
  FileChannelTable channels;
  Random rng;
  std::vector<Value> dataPool;
  int64_t dataPos = 0;
  int textFg = 7;
  int textBg = 0;

  // Execution state.
  int64_t pc = 0;
  const Program* currentBody = nullptr;
  std::vector<GosubEntry> gosubStack;
  std::vector<LoopEntry> loopStack;
  std::vector<ForEntry> forStack;
  std::vector<SelectEntry> selectStack;
  std::vector<CallFrame> frames;  // callDepth is frames.size()
  // The values of the names the active calls made local, innermost call last.
  std::vector<VariableTable::Saved> savedLocals;
  // Evaluated call arguments, innermost call last (no allocation per call).
  std::vector<Value> argStack;

  // END, STOP, a runtime error, or a procedure's RETURN/EXIT: the running
  // body ends. The run loop checks only this one flag per statement.
  bool leaveBody = false;
  bool haltRequested = false;  // SYSTEM or exhausted input ended the whole run
  bool runtimeErrorSeen = false;
  bool systemExit = false;  // the halt came from SYSTEM
  int exitCode = 0;

  // Where messages point. Found from the running statement only when a
  // message is printed, so the run loop pays nothing for it.
  Diagnostics* diagnostics = nullptr;
  uint32_t dataLine = kNoLine;  // the DATA item evaluated before the run
  int64_t stoppedPc = -1;       // the statement that stopped, once pc holds kStopPc
  uint32_t currentLine() const;

  // Prints one line in the current colours.
  void message(std::string_view line);
  // A message about the running statement that does not stop it (an error
  // that lets the run go on): the line, then, for the front end, where it
  // happened and the hint.
  void errorMessage(std::string_view line, std::string_view hint = {});
  // A runtime error: prints the line and stops the running body (the program,
  // or only the running procedure call).
  void runtimeError(std::string_view line, std::string_view hint = {});
  // END and STOP: the running body ends (not an error).
  void stop();
  // SYSTEM, or input that ended: the whole run ends at once with this status.
  [[noreturn]] void halt(int status);
  // A runtime error that ends the whole run, not only the running call.
  [[noreturn]] void fatalError(std::string_view line);

  // The stack entries that belong to the running call (all of them in the main program).
  size_t forBase() const { return frames.empty() ? 0 : frames.back().forBase; }
  size_t loopBase() const { return frames.empty() ? 0 : frames.back().loopBase; }
  size_t selectBase() const { return frames.empty() ? 0 : frames.back().selectBase; }
  size_t gosubBase() const { return frames.empty() ? 0 : frames.back().gosubBase; }
};

}  // namespace tarvik
