// The one table of built-in functions: every family's list, concatenated in
// order and indexed by name once, on first use.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "eval/builtins.h"

namespace tarvik {

namespace {

using FamilyList = const std::vector<BuiltinEntry>& (*)();

// The families, in the order their names are matched; a new family is one
// more line here. When two families use one name, the earlier one wins.
constexpr FamilyList kFamilies[] = {
    stringBuiltins,
    numericBuiltins,
    queryBuiltins,
    matrixBuiltins,
    rationalBuiltins,
    complexBuiltins,
};

struct BuiltinTable {
  std::vector<BuiltinFn> functions;
  std::unordered_map<std::string_view, int> idByName;  // names are string literals

  BuiltinTable() {
    for (FamilyList family : kFamilies) {
      for (const BuiltinEntry& entry : family()) {
        int id = static_cast<int>(functions.size());
        if (idByName.emplace(entry.name, id).second) functions.push_back(entry.fn);
      }
    }
  }
};

const BuiltinTable& table() {
  static const BuiltinTable instance;
  return instance;
}

}  // namespace

int findBuiltin(std::string_view lowerName) {
  const auto& byName = table().idByName;
  auto it = byName.find(lowerName);
  return it == byName.end() ? -1 : it->second;
}

std::vector<std::string_view> builtinNames() {
  std::vector<std::string_view> names;
  for (FamilyList family : kFamilies)
    for (const BuiltinEntry& entry : family()) names.push_back(entry.name);
  return names;
}

BuiltinFn builtinFunction(int id) {
  const auto& functions = table().functions;
  return id >= 0 && static_cast<size_t>(id) < functions.size() ? functions[id] : nullptr;
}

std::string BuiltinArgs::collectionName(size_t i) const {
  if (i < node.args.size() && node.args[i] && node.args[i]->kind == ExprKind::Variable) {
    std::string_view name = node.args[i]->text;
    size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    size_t last = name.find_last_not_of(' ');
    return std::string(name.substr(first, last - first + 1));
  }
  return has(i) ? values[i].text : std::string();
}

}  // namespace tarvik
