#include <cstdint>
#include <new>

#include "runtime/messages.h"
#include "devices/stop_request.h"
#include "driver/driver.h"
#include "numeric/convert.h"
#include "exec/data.h"
#include "exec/deep_stack.h"
#include "exec/executor.h"
#include "exec/heap_tuning.h"
#include "runtime/interpreter.h"
#include "exec/procedures.h"
#include "exec/program_compiler.h"
#include "exec/resolver.h"
#include "lexer/token.h"
#include "parser/parser.h"

namespace tarvik {

namespace {

int runScriptHere(std::string_view source, Console& console, bool batchMode, ScriptOutcome* outcome,
                  Diagnostics* diagnostics) {
  console.SetColors(7, 0, false, false);
  Interpreter in(console, batchMode);
  in.calls = ProcedureCalls{callProcedure, callWithNumbers};
  in.diagnostics = diagnostics;
  setMessageSink([&in](std::string_view line) { in.errorMessage(line); });
  // Each run gets a different random sequence: the whole clock reading seeds
  // the generator, so two runs in the same second differ too.
  in.rng.seed(Random::clockSeed(console.TimerSeconds()));

  ParsedProgram program;
  try {
    TokenList tokens = tokenize(source);
    program = parseProgram(tokens, console, diagnostics);
  } catch (const std::bad_alloc&) {
    setMessageSink(nullptr);
    reportScriptTooLarge(console);
    return 1;
  }
  int status = 0;
  if (program.syntaxErrors > 0) {
    console.SetColors(12, 0, false, true);
    console.WriteText("Execution aborted due to " + signPadded(program.syntaxErrors) + " syntax error(s).", true);
    console.SetColors(7, 0, false, true);
    if (outcome) outcome->syntaxErrors = true;
    status = 1;
  } else {
    in.program = &program;
    try {
      resolveProgram(in, program);
      compileProgram(in, program);
      buildDataPool(in, program);
      runProgram(in, program.main);
    } catch (const RunEnded&) {
      // SYSTEM, a runaway recursion or ended input: the stacks are dropped as they are.
      forgetUnwoundFrames();
    } catch (const RunStopped&) {
      // A termination signal: the files are closed below as after any end,
      // and the driver then ends the process as the signal asked.
      forgetUnwoundFrames();
    } catch (const std::bad_alloc&) {
      // A text or list grown past the memory there is (a string doubled in a
      // loop, say): the run ends in order instead of aborting the process.
      forgetUnwoundFrames();
      in.runtimeError("Runtime error: Out of memory");
    }
    std::string failure;
    if (!in.channels.CloseAllChannels(failure)) in.runtimeError(failure);
    // A sound still playing in the background ends with the run.
    console.StopSounds();
    if (in.haltRequested) {
      status = in.exitCode;
      if (outcome) outcome->systemExit = in.systemExit;
    }
    // A failure is never reported as success.
    if (in.runtimeErrorSeen && status == 0) status = 1;
  }
  setMessageSink(nullptr);
  console.Flush();
  return status;
}

}  // namespace

void reportScriptTooLarge(Console& console) {
  console.SetColors(12, 0, false, true);
  console.WriteText("Out of memory: the script is too large to load", true);
  console.SetColors(7, 0, false, true);
  console.Flush();
}

int runScript(std::string_view source, Console& console, bool batchMode, ScriptOutcome* outcome,
              Diagnostics* diagnostics) {
  int status = 0;
  tuneHeapForScripts();
  runWithDeepStack([&] { status = runScriptHere(source, console, batchMode, outcome, diagnostics); });
  return status;
}

}  // namespace tarvik
