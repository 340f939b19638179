#pragma once
// A teacher's cases: NAME.out holds what the script must print, NAME.in
// (optional) what is typed to it.
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::grading {

struct TestCase {
  std::string name;      // NAME, or folder/NAME where two cases share a NAME
  std::string input;     // the contents of NAME.in; empty when there is none
  std::string expected;  // the contents of NAME.out
};

// Gathers the cases that the arguments name (folders, NAME.in or NAME.out
// files) and reads them whole before any script runs, so that no script can
// change what a later case is compared with. A folder's cases come in the
// order of their names, numbers by value (2 before 10). Returns false with a
// message when a case is incomplete or there is none.
bool collectCases(const std::vector<std::string>& paths, std::vector<TestCase>& cases,
                  std::string& error);

// Name order for people: runs of digits compare by their value.
bool naturalLess(std::string_view a, std::string_view b);

}  // namespace tarvik::grading
