#include "driver/driver.h"

#include <cstdio>
#include <new>
#include <ostream>

#include "devices/stop_request.h"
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

constexpr const char* kVersionLine = "Tarvik v0.8.3";

constexpr const char* kHelp =
    "Usage: tarvik [options] <script>\n"
    "Runs a Tarvik BASIC script (a .tvk file).\n"
    "\n"
    "Options:\n"
    "  -b, --batch    print only what the script prints: no banner, no closing\n"
    "                 line, and keyboard INPUT answers 1 (or \"test\") by itself\n"
    "  --check        parse the script and report problems without running it\n"
    "  --plain        print only what the script prints and what INPUT reads:\n"
    "                 no banner, colours or key waits (for checking programs)\n"
    "  --grade SCRIPT CASES...\n"
    "                 check a script against NAME.in/NAME.out cases; see\n"
    "                 \"tarvik --grade --help\" and docs/grading.md\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Exit status: 0 after a normal run, the code given to SYSTEM, 1 when the\n"
    "script cannot be read, has syntax errors or stopped on a runtime error,\n"
    "2 for an unknown option.\n"
    "\n"
    "The language is described in docs/reference.md and docs/guide.md;\n"
    "see also \"man tarvik\".\n";

// What the command line asks for besides running a script. The first of
// --help, --version or an unknown option decides.
enum class Request { Run, Help, Version, UnknownOption };

struct CommandLine {
  bool batchMode = false;
  bool plainMode = false;  // only the script's own transcript: no banner, codes or key waits
  bool gradeMode = false;  // the grader takes over the whole command line
  bool check = false;       // parse and report without running
  std::string scriptPath;
  Request request = Request::Run;
  std::string unknownOption;  // as typed

  bool quiet() const { return batchMode || plainMode; }
  void ask(Request r) {
    if (request == Request::Run) request = r;
  }
};

// Scans until the first empty argument. Options are matched without regard
// to case, one branch each; the first argument that is not an option is the
// script, later file names are ignored.
CommandLine scanArguments(const std::vector<std::string>& args) {
  CommandLine cl;
  for (size_t i = 0; i < args.size() && !args[i].empty(); ++i) {
    std::string arg = trimSpaces(args[i]);
    std::string option = toLower(arg);
    if (option == "--batch" || option == "-b") {
      cl.batchMode = true;
    } else if (option == "--plain") {
      cl.plainMode = true;
    } else if (option == "--grade") {
      cl.gradeMode = true;
      break;
    } else if (option == "--check") {
      cl.check = true;
    } else if (option == "--help" || option == "-h") {
      cl.ask(Request::Help);
    } else if (option == "--version") {
      cl.ask(Request::Version);
    } else if (!arg.empty() && arg[0] == '-') {
      if (cl.request == Request::Run) cl.unknownOption = arg;
      cl.ask(Request::UnknownOption);
    } else if (!arg.empty() && cl.scriptPath.empty()) {
      cl.scriptPath = arg;
    }
  }
  return cl;
}

void printBanner(Console& console, const std::string& path) {
  setForeground(console, kLightCyan);
  console.WriteText(kVersionLine, true);
  console.WriteText("Small. Simple. Educational.", true);
  setForeground(console, kCyan);
  console.WriteText("", true);
  console.WriteText("Loading \"" + path + "\"...", true);
  console.WriteText("", true);
  setForeground(console, kLightGrey);
}

// Runs the script named on the command line; returns the exit status.
int loadAndRun(const CommandLine& cl, Console& console) {
  SourceText source;
  DiagnosticWriter diagnostics(source, DiagnosticWriter::Style::Locations, &console);
  std::string problem;
  std::string script;
  try {
    script = loadSource(cl.scriptPath, kMaxSourceBytes, false, problem);
  } catch (const std::bad_alloc&) {
    reportScriptTooLarge(console);
    return 1;
  }
  if (script.empty()) {
    setForeground(console, kLightRed);
    std::string message = "Could not read file: " + cl.scriptPath;
    console.WriteText(message, true);
    diagnostics.reportUnreadable(message, cl.scriptPath, problem);
    return 1;
  }
  if (!cl.quiet()) printBanner(console, cl.scriptPath);

  ScriptOutcome outcome;
  try {
    source = expandImports(std::move(script), cl.scriptPath, console, &diagnostics);
  } catch (const std::bad_alloc&) {
    reportScriptTooLarge(console);
    return 1;
  }
  int status = runScript(source.text, console, cl.batchMode, &outcome, &diagnostics);
  // SYSTEM and termination signals end the process at once: nothing more is printed.
  if (outcome.systemExit || stopRequested()) return status;

  if (!cl.quiet()) {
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

namespace {

// --help, --version and an unknown option answer in plain text, outside the
// console: what goes to standard output, what to standard error, the status.
struct PlainAnswer {
  std::string out, err;
  int status = 0;
};

bool answerPlainly(const CommandLine& cl, PlainAnswer& answer) {
  switch (cl.request) {
    case Request::Help: answer.out = kHelp; return true;
    case Request::Version: answer.out = std::string(kVersionLine) + "\n"; return true;
    case Request::UnknownOption:
      answer.err = "tarvik: unknown option \"" + cl.unknownOption + "\"\n" +
                   "Usage: tarvik [options] <script>\n" + "Try \"tarvik --help\" for the list of options.\n";
      answer.status = 2;
      return true;
    case Request::Run: break;
  }
  return false;
}

int runRequest(const CommandLine& cl, Console& console) {
  int status = 0;
  if (cl.check && !cl.scriptPath.empty()) return checkScript(cl.scriptPath);
  if (cl.scriptPath.empty()) {
    setForeground(console, kLightCyan);
    console.WriteText("Usage: Tarvik [--batch] <script>", true);
    console.WriteText("Where <script> is a relative path to a .tvk script to run.", true);
  } else {
    status = loadAndRun(cl, console);
  }
  // No key wait at the end: a terminal keeps what was written.
  console.Flush();
  return status;
}

}  // namespace

// Writes through stdio rather than std::cout: the standard streams would
// build every locale facet at start-up, a third of a hello world's memory.
int runDriver(const std::vector<std::string>& args, Console& console) {
  CommandLine cl = scanArguments(args);
  PlainAnswer answer;
  if (!answerPlainly(cl, answer)) return runRequest(cl, console);
  std::fwrite(answer.out.data(), 1, answer.out.size(), stdout);
  std::fwrite(answer.err.data(), 1, answer.err.size(), stderr);
  std::fflush(stdout);
  return answer.status;
}

int runDriver(const std::vector<std::string>& args, Console& console, std::ostream& out, std::ostream& err) {
  CommandLine cl = scanArguments(args);
  PlainAnswer answer;
  if (!answerPlainly(cl, answer)) return runRequest(cl, console);
  out << answer.out << std::flush;
  err << answer.err << std::flush;
  return answer.status;
}

ProcessMode processMode(const std::vector<std::string>& args) {
  CommandLine cl = scanArguments(args);
  if (cl.gradeMode) return ProcessMode::Grade;
  return cl.plainMode ? ProcessMode::PlainText : ProcessMode::Terminal;
}

}  // namespace tarvik
