#pragma once
// The command line: usage text, banner, loading, one script run, exit status.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "devices/console.h"
#include "devices/diagnostics.h"

namespace tarvik {

// What the process must set up before the driver runs: the grader takes the
// whole command line; --plain asks for a console without colour or cursor
// codes.
enum class ProcessMode { Terminal, PlainText, Grade };
ProcessMode processMode(const std::vector<std::string>& args);

// The whole driver over the arguments after the program name, writing to the
// given console; --help and --version write plain text to standard output (or
// `out`), an unknown option the usage to standard error (or `err`). Returns
// the exit status: 0, 1 when the script cannot be read, 2 for an unknown
// option, or whatever the script run returns.
int runDriver(const std::vector<std::string>& args, Console& console);
int runDriver(const std::vector<std::string>& args, Console& console, std::ostream& out, std::ostream& err);

// One script run over the import-expanded source. Returns the exit status:
// 0, the code given to SYSTEM, or 1 after syntax errors or a runtime error.
// What the driver needs to know about a finished run.
struct ScriptOutcome {
  bool syntaxErrors = false;  // the parse found errors, nothing ran
  bool systemExit = false;    // SYSTEM ended the process: nothing more is printed
};
// The diagnostics, when given, hear where each message of the run points.
int runScript(std::string_view source, Console& console, bool batchMode,
              ScriptOutcome* outcome = nullptr, Diagnostics* diagnostics = nullptr);
// The message for a script whose loading, tokenizing or parsing ran out of
// memory (the run then ends with status 1).
void reportScriptTooLarge(Console& console);

}  // namespace tarvik
