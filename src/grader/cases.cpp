/*
 * Turns the paths given on the command line into test cases held in memory. It works in two
 * stages: each path is first resolved to file stems, with missing partners reported, and only then
 * are the files read. The list of stems and the list of cases run in parallel, which the final
 * naming step relies on. Failures travel up as false with a message in the error string, and the
 * first one ends the work.
 */
#include "grader/cases.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

namespace tarvik::grading {
namespace {

namespace fs = std::filesystem;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Through stdio: file streams would bring every locale facet into the program.
bool readWhole(const fs::path& path, std::string& content) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  content.clear();
  char buffer[65536];
  // A count of zero means either end of file or a read error, so ferror is asked afterwards to
  // tell them apart.
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) content.append(buffer, got);
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

// The error_code overload makes a missing or unreachable path count as no file instead of
// throwing.
bool isFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Where a case's files are: the same path with .in and .out.
struct CaseFiles {
  fs::path stem;  // the path without extension
  bool hasInput = false;
};

bool addCase(const CaseFiles& files, std::vector<TestCase>& cases, std::string& error) {
  // Appends the extension instead of replacing one, since a stem may contain a dot: t1.2 becomes
  // t1.2.out, where replace_extension would give t1.out.
  fs::path out = fs::path(files.stem) += ".out";
  fs::path in = fs::path(files.stem) += ".in";
  TestCase c;
  // The full path serves as the name for now; nameCases shortens it once all cases are known.
  c.name = files.stem.generic_string();
  if (!readWhole(out, c.expected)) {
    error = "cannot read the expected output " + out.string();
    return false;
  }
  // Without a NAME.in the input stays empty, which is not an error; a NAME.in that exists but
  // cannot be read is.
  if (files.hasInput && !readWhole(in, c.input)) {
    error = "cannot read the input " + in.string();
    return false;
  }
  cases.push_back(std::move(c));
  return true;
}

// Every NAME.out in the folder is a case; a NAME.in without its NAME.out is
// a mistake worth stopping for, since that case would silently be skipped.
bool collectFolder(const fs::path& folder, std::vector<CaseFiles>& found, std::string& error) {
  std::map<std::string, bool> outs;  // stem name -> has input
  std::vector<std::string> lonelyInputs;
  std::error_code ec;
  std::vector<std::string> inputs;
  // A folder that cannot be opened sets ec and yields an end iterator, so the loop is skipped and
  // the check below reports it.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (!isFile(entry.path())) continue;
    std::string extension = entry.path().extension().string();
    std::string stem = entry.path().stem().string();
    if (extension == ".out") outs.emplace(stem, false);
    else if (extension == ".in") inputs.push_back(stem);
  }
  if (ec) {
    error = "cannot read the folder " + folder.string();
    return false;
  }
  for (const std::string& stem : inputs) {
    auto out = outs.find(stem);
    if (out == outs.end()) lonelyInputs.push_back(stem);
    else out->second = true;
  }
  if (!lonelyInputs.empty()) {
    // Sorted so that the message names the same file each time, whatever order the folder was
    // listed in.
    std::sort(lonelyInputs.begin(), lonelyInputs.end(), naturalLess);
    fs::path in = folder / (lonelyInputs[0] + ".in");
    error = in.string() + " has no " + lonelyInputs[0] + ".out beside it with the expected output";
    return false;
  }
  if (outs.empty()) {
    error = "no cases in the folder " + folder.string() +
            ": a case is a NAME.out file with the expected output, and NAME.in beside it"
            " with the input";
    return false;
  }
  std::vector<std::string> stems;
  for (const auto& [stem, hasInput] : outs) stems.push_back(stem);
  // The map orders its keys by bytes, which puts 10 before 2, hence this second sort.
  std::sort(stems.begin(), stems.end(), naturalLess);
  for (const std::string& stem : stems) found.push_back({folder / stem, outs[stem]});
  return true;
}

bool collectPath(const std::string& arg, std::vector<CaseFiles>& found, std::string& error) {
  fs::path path(arg);
  std::error_code ec;
  if (fs::is_directory(path, ec)) return collectFolder(path, found, error);
  std::string extension = path.extension().string();
  // Drops only the last extension, so either file of a pair leads to the same stem.
  fs::path stem = fs::path(path).replace_extension();
  if (extension == ".in" || extension == ".out") {
    fs::path out = fs::path(stem) += ".out";
    fs::path in = fs::path(stem) += ".in";
    if (!isFile(path)) {
      error = "cannot find " + arg;
    } else if (!isFile(out)) {
      error = arg + " has no " + out.filename().string() + " beside it with the expected output";
    } else {
      found.push_back({stem, isFile(in)});
      return true;
    }
    return false;
  }
  if (extension == ".tvk") {
    error = arg + " is a script, not a case; to grade several scripts, put the pattern after"
            " --each in quotes: --each 'folder/*.tvk'";
  } else if (!fs::exists(path, ec)) {
    error = "cannot find " + arg;
  } else {
    error = arg + " is not a case: give a folder of cases, or NAME.in or NAME.out files";
  }
  return false;
}

// Cases are named by NAME alone, unless two of them share it.
void nameCases(const std::vector<CaseFiles>& found, std::vector<TestCase>& cases) {
  std::map<std::string, int> uses;
  for (const CaseFiles& f : found) ++uses[f.stem.filename().string()];
  // Indexes both lists with i, so cases must have been empty when collectCases began. With a/t1,
  // b/t1 and a/t2, the first two keep their paths and the third becomes t2.
  for (size_t i = 0; i < found.size(); ++i) {
    std::string shortName = found[i].stem.filename().string();
    if (uses[shortName] == 1) cases[i].name = shortName;
  }
}

}  // namespace

// Walks both names together, comparing digit runs as numbers and other characters as bytes. For
// case2 and case10 the common letters are passed, then 2 has one digit against two, so case2 comes
// first.
bool naturalLess(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      size_t endA = i, endB = j;
      while (endA < a.size() && isDigit(a[endA])) ++endA;
      while (endB < b.size() && isDigit(b[endB])) ++endB;
      // Compare the values without leading zeros: longer is larger, else digit by digit.
      std::string_view numberA = a.substr(i, endA - i), numberB = b.substr(j, endB - j);
      // A run of zeros only gives npos, which min turns into the full length; the number becomes
      // empty, and 0 and 00 compare equal.
      numberA.remove_prefix(std::min(numberA.find_first_not_of('0'), numberA.size()));
      numberB.remove_prefix(std::min(numberB.find_first_not_of('0'), numberB.size()));
      if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
      // With equal lengths, text order is number order, so runs of any length compare without
      // conversion or overflow.
      if (numberA != numberB) return numberA < numberB;
      i = endA;
      j = endB;
      continue;
    }
    // Compared unsigned so that bytes above 127 sort after ASCII even where char is signed.
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // At least one name is used up here, and the one with less left comes first. Two names that end
  // together give false both ways, as std::sort requires of equivalent items.
  return a.size() - i < b.size() - j;
}

bool collectCases(const std::vector<std::string>& paths, std::vector<TestCase>& cases,
                  std::string& error) {
  // On failure cases may already hold some entries, so a caller must not use it after false.
  std::vector<CaseFiles> found;
  for (const std::string& arg : paths) {
    if (!collectPath(arg, found, error)) return false;
  }
  for (const CaseFiles& files : found) {
    if (!addCase(files, cases, error)) return false;
  }
  nameCases(found, cases);
  return true;
}

}  // namespace tarvik::grading
