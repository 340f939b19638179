// The editor grammars in editors/ must know every reserved word and every
// built-in name of the interpreter, so that a new built-in cannot be added
// without teaching the editors to highlight it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "eval/builtins.h"
#include "parser/parser.h"
#include "storage/text.h"

namespace tarvik {
namespace {

std::string readSourceFile(const std::string& relativePath) {
  std::ifstream file(std::string(TARVIK_SOURCE_DIR) + "/" + relativePath);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The words of the Vim file's "syn keyword GROUP word word ..." lines, by group.
std::map<std::string, std::set<std::string>> vimKeywords(const std::string& text) {
  std::map<std::string, std::set<std::string>> groups;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string syn, keyword, group, word;
    if (!(words >> syn >> keyword >> group) || syn != "syn" || keyword != "keyword") continue;
    while (words >> word) groups[group].insert(toLower(word));
  }
  return groups;
}

// The names inside the TextMate grammar's patterns: every "match", "begin"
// and "end" string, with \$ read as $, cut at every character that cannot
// be part of a name.
std::set<std::string> textMateWords(const std::string& json) {
  static const std::regex pattern(R"re("(?:match|begin|end)"\s*:\s*"((?:[^"\\]|\\.)*)")re");
  static const std::regex name(R"([A-Za-z_][A-Za-z0-9_]*\$?)");
  std::set<std::string> words;
  for (std::sregex_iterator it(json.begin(), json.end(), pattern), end; it != end; ++it) {
    std::string regex = (*it)[1];
    for (size_t at; (at = regex.find("\\\\$")) != std::string::npos;) regex.replace(at, 3, "$");
    for (std::sregex_iterator w(regex.begin(), regex.end(), name); w != end; ++w)
      words.insert(toLower(w->str()));
  }
  return words;
}

TEST(EditorGrammars, KnowEveryReservedWordAndBuiltinName) {
  const std::string vimFile = "editors/vim/syntax/tarvik.vim";
  const std::string textMateFile = "editors/vscode/syntaxes/tarvik.tmLanguage.json";
  auto vim = vimKeywords(readSourceFile(vimFile));
  std::set<std::string> textMate = textMateWords(readSourceFile(textMateFile));
  ASSERT_FALSE(vim.empty()) << vimFile;
  ASSERT_FALSE(textMate.empty()) << textMateFile;

  std::set<std::string> vimAll;
  for (const auto& [group, words] : vim) vimAll.insert(words.begin(), words.end());
  for (std::string_view word : reservedWords()) {
    EXPECT_TRUE(vimAll.count(std::string(word))) << word << " is missing from " << vimFile;
    EXPECT_TRUE(textMate.count(std::string(word))) << word << " is missing from " << textMateFile;
  }
  for (std::string_view name : builtinNames()) {
    EXPECT_TRUE(vim["tarvikFunction"].count(std::string(name)))
        << name << " is missing from the tarvikFunction keywords of " << vimFile;
    EXPECT_TRUE(textMate.count(std::string(name))) << name << " is missing from " << textMateFile;
  }
}

}  // namespace
}  // namespace tarvik
