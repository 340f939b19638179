/*
 * Runs the given scripts against all the cases, prints the results and returns the process exit
 * status. Options, scripts and cases are settled first; then each script meets each case in a
 * fresh scratch folder, and the outcome of the child process is judged against the expected text.
 * Results gather per script and feed the summary and the optional report files at the end. A
 * script that fails its cases does not stop the loop, but an interruption or a case that cannot be
 * started does.
 */
#include "grader/grader.h"

#include <glob.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "grader/case_process.h"
#include "grader/cases.h"
#include "grader/options.h"
#include "grader/report.h"
#include "grader/report_files.h"
#include "grader/shown_text.h"
#include "grader/verdict.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using namespace grading;

// Kept apart from 1, which means that grading worked and something failed.
constexpr int kCannotGrade = 2;
constexpr int kInterrupted = 130;  // as a shell reports Ctrl+C

// A script may print this much, or four times its expected transcript when
// that is more, before it is stopped.
constexpr size_t kOutputLimitBytes = 1 << 20;

// Messages go to standard error, so redirected results stay free of them.
void complain(const std::string& message) {
  std::fprintf(stderr, "tarvik --grade: %s\n", message.c_str());
}

void print(const std::string& text) {
  // Flushed each time so that results appear as cases finish, even when standard output is a pipe
  // or a file.
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

bool findScripts(const GradeOptions& options, std::vector<std::string>& scripts,
                 std::string& error) {
  std::error_code ec;
  if (options.eachPattern.empty()) {
    if (fs::is_regular_file(options.script, ec)) {
      scripts.push_back(options.script);
      return true;
    }
    error = fs::is_directory(options.script, ec)
                ? options.script + " is a folder; name the script to grade, or use --each 'folder/*.tvk'"
                : "cannot find the script " + options.script;
    return false;
  }
  // Zeroed so that globfree below is valid even when glob matched nothing.
  glob_t matches{};
  if (glob(options.eachPattern.c_str(), 0, nullptr, &matches) == 0) {
    for (size_t i = 0; i < matches.gl_pathc; ++i) {
      // A pattern can match folders as well; those are passed over, and if nothing else matched
      // the error below is given.
      if (fs::is_regular_file(matches.gl_pathv[i], ec)) scripts.emplace_back(matches.gl_pathv[i]);
    }
  }
  globfree(&matches);
  if (scripts.empty()) {
    error = "no scripts match " + options.eachPattern;
    return false;
  }
  // Puts script2 before script10, which the plain name order of glob does not.
  std::sort(scripts.begin(), scripts.end(), naturalLess);
  return true;
}

// A private folder that holds each case's scratch folder in turn; it goes,
// with whatever the scripts left in it, when grading ends.
class ScratchArea {
 public:
  // Does nothing if create never succeeded, and the error_code form keeps a failed removal from
  // throwing out of a destructor.
  ~ScratchArea() {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }

  bool create(std::string& error) {
    std::error_code ec;
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, which
    // afterwards holds the real folder name.
    std::string pattern = (fs::temp_directory_path(ec) / "tarvik-grade-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
      error = "cannot make a scratch folder in " + fs::temp_directory_path(ec).string();
      return false;
    }
    root_ = pattern;
    return true;
  }

  // A new empty folder for the next case.
  bool freshFolder(fs::path& folder, std::string& error) {
    // The counter only grows, so a folder that could not be removed is never handed to a later
    // case.
    folder = root_ / ("case-" + std::to_string(++count_));
    std::error_code ec;
    // Also false when the folder already exists, so a case cannot start in one that was there
    // before.
    if (!fs::create_directory(folder, ec)) {
      error = "cannot make the scratch folder " + folder.string();
      return false;
    }
    return true;
  }

  static void remove(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

 private:
  fs::path root_;
  int count_ = 0;
};

bool writeReport(const std::string& path, const std::string& content) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file && std::fwrite(content.data(), 1, content.size(), file) == content.size();
  // The last buffered bytes may reach the disk only at fclose, so a full disk can show up here
  // after a complete fwrite.
  if (file && std::fclose(file) != 0) written = false;
  if (written) return true;
  complain("cannot write " + path);
  return false;
}

}  // namespace

int runGrader(const std::vector<std::string>& args) {
  GradeOptions options;
  std::string error;
  // Looked for ahead of parsing, so help is shown even beside options that would be rejected.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kGradeUsage, stdout);
      return 0;
    }
  }
  if (!parseGradeOptions(args, options, error)) {
    complain(error);
    std::fputs(kGradeUsage, stderr);
    return kCannotGrade;
  }
  // Everything a case compares with is read before any script runs.
  std::vector<std::string> scripts;
  std::vector<TestCase> cases;
  // Lives on the stack of this function, so each return below removes the folder, early ones
  // included.
  ScratchArea scratch;
  if (!findScripts(options, scripts, error) || !collectCases(options.casePaths, cases, error)) {
    complain(error);
    return kCannotGrade;
  }
  // Students' scripts keep their sound timing but play nothing through the
  // grading machine's speakers.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  stopCasesOnInterrupt();  // from here on, an interruption still cleans up
  if (!scratch.create(error)) {
    complain(error);
    return kCannotGrade;
  }

  const bool each = !options.eachPattern.empty();
  const bool colour = isatty(STDOUT_FILENO) == 1;
  const CompareOptions compare{options.ignoreSpace, options.ignoreCase};
  size_t nameWidth = 6;  // "script"
  for (const std::string& s : scripts) nameWidth = std::max(nameWidth, characterCount(s));
  if (each) print(tableHeader(nameWidth));

  std::vector<ScriptResult> results;
  for (const std::string& script : scripts) {
    ScriptResult result{script, {}};
    // Made absolute because the child changes to its scratch folder before it opens the script.
    const std::string scriptPath = fs::absolute(script).string();
    for (const TestCase& c : cases) {
      // An expected text of 300,000 bytes allows 1,200,000 bytes of output; one of 100 bytes gets
      // the floor of 1,048,576.
      RunLimits limits{options.timeoutSeconds, std::max(kOutputLimitBytes, 4 * c.expected.size())};
      fs::path folder;
      if (!scratch.freshFolder(folder, error)) {
        complain(error);
        return kCannotGrade;
      }
      CaseRun run = runCase(scriptPath, c.input, folder.string(), limits);
      // Removed before the outcome is looked at, so no branch below has to do it.
      ScratchArea::remove(folder);
      if (run.end == RunEnd::Interrupted) {
        complain("grading interrupted");
        return kInterrupted;
      }
      if (run.end == RunEnd::NotStarted) {
        complain(run.output);
        return kCannotGrade;
      }
      // The run is moved away here, so its end and output must be checked before this call.
      result.cases.push_back(judgeRun(c.name, c.expected, std::move(run), limits, compare));
      if (!each) print(caseReport(result.cases.back(), colour));
    }
    if (each) print(tableRow(result, nameWidth));
    results.push_back(std::move(result));
  }

  // With --each a script passes when it passes every case.
  int passed = 0, failed = 0;
  for (const ScriptResult& r : results) {
    // Suppose one of three scripts fails two of its five cases: with --each this adds up to 2
    // passed and 1 failed. Without it, that script alone gives 3 and 2, counted in cases.
    if (each) (r.failed() == 0 ? passed : failed) += 1;
    else passed += r.passed(), failed += r.failed();
  }
  print(summaryLine(passed, failed));

  // Comes after the summary, so a report that cannot be written does not cost the printed results.
  // It still turns the status into 2, and a failed JUnit file means that the CSV file is not
  // attempted.
  if ((!options.junitPath.empty() && !writeReport(options.junitPath, junitReport(results))) ||
      (!options.csvPath.empty() && !writeReport(options.csvPath, csvTable(results)))) {
    return kCannotGrade;
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace tarvik
