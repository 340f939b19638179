/*
 * Turns the grader's arguments into a GradeOptions in one pass, then checks the result as a whole.
 * Switches may stand anywhere among the plain arguments, which are gathered in order and shared
 * out only at the end, because --each decides whether the first of them is a script. The first
 * problem found ends the work with a message in `error`, and fields set before it keep their new
 * values.
 */
#include "grader/options.h"

#include <cmath>
#include <cstdlib>

#include "storage/text.h"

namespace tarvik::grading {

const char* const kGradeUsage =
    "Usage: tarvik --grade [options] <script> <cases>...\n"
    "       tarvik --grade [options] --each '<pattern>' <cases>...\n"
    "Cases are folders holding NAME.out files (with NAME.in beside them for the\n"
    "input), or NAME.in or NAME.out files.\n"
    "Options: --timeout SECONDS (default 5), --ignore-space, --ignore-case,\n"
    "         --junit FILE, --csv FILE (with --each)\n";

namespace {

// A whole number of seconds or a fraction, more than none and at most a day.
bool parseSeconds(const std::string& text, double& seconds) {
  if (text.empty()) return false;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // The whole text must be used up, so "5s" is refused, and isfinite turns away "inf" and "nan",
  // which strtod accepts.
  if (*end != '\0' || !std::isfinite(value) || value <= 0 || value > 86400) return false;
  seconds = value;
  return true;
}

}  // namespace

bool parseGradeOptions(const std::vector<std::string>& args, GradeOptions& options,
                       std::string& error) {
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].empty()) break;
    std::string arg = trimSpaces(args[i]);
    if (arg.empty() || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    // "--name value" or "--name=value".
    std::string name = toLower(arg);
    std::string value;
    bool hasValue = false;
    if (size_t equals = arg.find('='); equals != std::string::npos) {
      // Only the name is lowered. The value keeps its case and any further '=':
      // "--JUnit=Out=1.xml" gives "--junit" and "Out=1.xml".
      name = toLower(arg.substr(0, equals));
      value = arg.substr(equals + 1);
      hasValue = true;
    }
    // Takes the value after '=' or else moves `i` on to the next argument, so that the loop does
    // not read it again as a script or a case. "--csv=" fails because its value is empty. Success
    // is judged by `error` being empty, so it must be empty on entry.
    auto takeValue = [&]() {
      if (!hasValue && i + 1 < args.size() && !args[i + 1].empty()) {
        value = trimSpaces(args[++i]);
        hasValue = true;
      }
      if (!hasValue || value.empty()) error = name + " needs a value";
      return error.empty();
    };

    if (name == "--grade") continue;
    if (name == "--ignore-space") {
      options.ignoreSpace = true;
    } else if (name == "--ignore-case") {
      options.ignoreCase = true;
    } else if (name == "--timeout") {
      if (!takeValue()) return false;
      if (!parseSeconds(value, options.timeoutSeconds)) {
        error = "--timeout takes a number of seconds, such as 5 or 0.5, not \"" + value + "\"";
        return false;
      }
    } else if (name == "--junit") {
      if (!takeValue()) return false;
      options.junitPath = value;
    } else if (name == "--csv") {
      if (!takeValue()) return false;
      options.csvPath = value;
    } else if (name == "--each") {
      if (!takeValue()) return false;
      options.eachPattern = value;
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }

  // With --each, every plain argument is a case path. Without it, "prog tests" gives the script
  // "prog" and the one case path "tests".
  size_t firstCase = 0;
  if (options.eachPattern.empty()) {
    if (positional.empty()) {
      error = "no script to grade";
      return false;
    }
    options.script = positional[0];
    firstCase = 1;
  }
  options.casePaths.assign(positional.begin() + static_cast<std::ptrdiff_t>(firstCase),
                           positional.end());
  if (options.casePaths.empty()) {
    error = "no cases to grade against";
    return false;
  }
  if (!options.csvPath.empty() && options.eachPattern.empty()) {
    error = "--csv writes the table of --each; with one script use --junit";
    return false;
  }
  return true;
}

}  // namespace tarvik::grading
