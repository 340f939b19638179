/*
 * Turns finished results into the text of a JUnit XML report or a CSV table; writing it to a file
 * is left to the caller. The XML is built from the inside out: cases, then suites, then the root,
 * with the totals added up on the way. Text from scripts and cases is made visible and escaped
 * before it enters the XML, while CSV fields are only quoted where needed.
 */
#include "grader/report_files.h"

#include <cstdio>

#include "grader/report.h"
#include "grader/shown_text.h"

namespace tarvik::grading {
namespace {

std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

std::string attribute(const char* name, const std::string& value) {
  // Without keepLayout, a line feed in the value becomes \x0a, so an attribute stays on one line.
  return std::string(" ") + name + "=\"" + xmlEscaped(visibleText(value)) + "\"";
}

std::string counts(int tests, int failures, int errors, double time) {
  return attribute("tests", std::to_string(tests)) + attribute("failures", std::to_string(failures)) +
         attribute("errors", std::to_string(errors)) + attribute("time", seconds(time));
}

std::string testCase(const std::string& script, const CaseResult& c) {
  std::string xml = "    <testcase" + attribute("classname", script) + attribute("name", c.caseName) +
                    attribute("time", seconds(c.seconds));
  if (c.verdict == Verdict::Ok) return xml + "/>\n";
  // This choice must match the counting in junitReport, or the totals would disagree with the
  // elements below them.
  const char* element = c.verdict == Verdict::Error ? "error" : "failure";
  xml += ">\n      <" + std::string(element) + attribute("type", verdictWord(c.verdict)) +
         attribute("message", whyNotPassed(c)) + ">";
  if (c.difference) xml += xmlEscaped(differenceBlock(*c.difference, 0));
  xml += "</" + std::string(element) + ">\n";
  std::string output = c.output;
  // `output` may hold just the start of the transcript: of 100000 bytes with 65536 kept, the note
  // says that 34464 were left out.
  if (c.outputBytes > output.size()) {
    output += "\n[" + std::to_string(c.outputBytes - output.size()) + " more bytes left out]\n";
  }
  xml += "      <system-out>" + xmlEscaped(visibleText(output, true)) + "</system-out>\n";
  return xml + "    </testcase>\n";
}

std::string csvField(const std::string& text) {
  // A field is quoted only when it holds a separator, a quote or a line end, and inner quotes are
  // doubled: a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string junitReport(const std::vector<ScriptResult>& results) {
  std::string suites;
  int tests = 0, failures = 0, errors = 0;
  double time = 0;
  for (const ScriptResult& r : results) {
    int suiteFailures = 0, suiteErrors = 0;
    double suiteTime = 0;
    // The cases are collected apart because the opening tag before them carries their totals.
    // `suites` waits for the root tag in the same way.
    std::string cases;
    for (const CaseResult& c : r.cases) {
      suiteFailures += c.verdict == Verdict::Fail || c.verdict == Verdict::Timeout ? 1 : 0;
      suiteErrors += c.verdict == Verdict::Error ? 1 : 0;
      suiteTime += c.seconds;
      cases += testCase(r.script, c);
    }
    int suiteTests = static_cast<int>(r.cases.size());
    suites += "  <testsuite" + attribute("name", r.script) +
              counts(suiteTests, suiteFailures, suiteErrors, suiteTime) + ">\n" + cases +
              "  </testsuite>\n";
    tests += suiteTests;
    failures += suiteFailures;
    errors += suiteErrors;
    time += suiteTime;
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" +
         attribute("name", "tarvik --grade") + counts(tests, failures, errors, time) + ">\n" +
         suites + "</testsuites>\n";
}

std::string csvTable(const std::vector<ScriptResult>& results) {
  std::string csv = "script,passed,failed";
  if (!results.empty()) {
    // The columns are named after the first script's cases, so the rows fit them only if every
    // script has the same cases in the same order. With no results, just the three fixed columns
    // are written.
    for (const CaseResult& c : results[0].cases) csv += "," + csvField(c.caseName);
  }
  csv += "\n";
  for (const ScriptResult& r : results) {
    csv += csvField(r.script) + "," + std::to_string(r.passed()) + "," + std::to_string(r.failed());
    for (const CaseResult& c : r.cases) csv += std::string(",") + verdictWord(c.verdict);
    csv += "\n";
  }
  return csv;
}

}  // namespace tarvik::grading
