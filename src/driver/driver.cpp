#include "driver/driver.h"

#include "devices/terminal_console.h"
#include "driver/check.h"
#include "driver/loader.h"
#include "storage/text.h"

namespace tarvik {
namespace {

constexpr int kCyan = 3;
constexpr int kLightGrey = 7;
constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;

// The driver's colour changes keep whatever background the console has.
void setForeground(Console& console, int fg) { console.SetColors(fg, 0, false, true); }

struct CommandLine {
  bool batchMode = false;
  bool check = false;
  std::string scriptPath;
};

// Scans until the first empty argument; the first non-dash argument is the
// script, later file names and unknown switches are ignored.
CommandLine scanArguments(const std::vector<std::string>& args) {
  CommandLine cl;
  for (const std::string& raw : args) {
    if (raw.empty()) break;
    std::string arg = trimSpaces(raw);
    std::string lowered = toLower(arg);
    if (lowered == "--batch" || lowered == "-b") {
      cl.batchMode = true;
    } else if (lowered == "--check") {
      cl.check = true;
    } else if (!arg.empty() && arg[0] != '-' && cl.scriptPath.empty()) {
      cl.scriptPath = arg;
    }
  }
  return cl;
}

void printBanner(Console& console, const std::string& path) {
  setForeground(console, kLightCyan);
  console.WriteText("Tarvik v0.8.3", true);
  console.WriteText("Small. Simple. Educational.", true);
  setForeground(console, kCyan);
  console.WriteText("", true);
  console.WriteText("Loading \"" + path + "\"...", true);
  console.WriteText("", true);
  setForeground(console, kLightGrey);
}

// Runs the script named on the command line; returns the exit status.
int loadAndRun(const CommandLine& cl, Console& console, ScriptOutcome& outcome) {
  SourceText source;
  DiagnosticWriter diagnostics(source, DiagnosticWriter::Style::Locations, &console);
  std::string problem;
  std::string script = loadSource(cl.scriptPath, kMaxSourceBytes, false, problem);
  if (script.empty()) {
    setForeground(console, kLightRed);
    std::string message = "Could not read file: " + cl.scriptPath;
    console.WriteText(message, true);
    diagnostics.reportUnreadable(message, cl.scriptPath, problem);
    return 1;
  }
  if (!cl.batchMode) printBanner(console, cl.scriptPath);

  source = expandImports(std::move(script), cl.scriptPath, console, &diagnostics);
  int status = runScript(source.text, console, cl.batchMode, &outcome, &diagnostics);
  // SYSTEM ends the process at once: nothing more is printed.
  if (outcome.systemExit) return status;

  if (!cl.batchMode) {
    if (!outcome.syntaxErrors) {
      setForeground(console, kLightGreen);
      console.WriteText("", true);
      console.WriteText("Execution complete.", true);
    }
    setForeground(console, kLightGrey);
  }
  return status;
}

}  // namespace

int runDriver(const std::vector<std::string>& args, Console& console) {
  CommandLine cl = scanArguments(args);
  int status = 0;
  ScriptOutcome outcome;
  if (cl.check && !cl.scriptPath.empty()) return checkScript(cl.scriptPath);
  if (cl.scriptPath.empty()) {
    setForeground(console, kLightCyan);
    console.WriteText("Usage: Tarvik [--batch] <script>", true);
    console.WriteText("Where <script> is a relative path to a .tvk script to run.", true);
  } else {
    status = loadAndRun(cl, console, outcome);
  }

  // Keep the window open for someone who started the program by hand.
  bool firstArgumentGiven = !args.empty() && !args[0].empty();
  if (firstArgumentGiven && !cl.batchMode && !outcome.systemExit && console.IsInteractive()) {
    console.Flush();
    console.FlushKeys();
    console.WaitKey();
  }
  console.Flush();
  return status;
}

int runCommandLine(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  std::unique_ptr<Console> console = makeTerminalConsole();
  return runDriver(args, *console);
}

}  // namespace tarvik
