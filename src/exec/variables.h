#pragma once
// Scalar variables. The language stores every variable as text; here each
// name gets a slot once, before the run, and the slot keeps a typed value
// that is turned into text (or back) only when the script can observe it:
// a number is kept rounded exactly as its 16-digit text would round it.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "eval/convert.h"
#include "runtime/value.h"

namespace tarvik {

class VariableTable {
 public:
  // The slot of a variable name (as written, trimmed); made on first use.
  int32_t slotFor(std::string_view name);
  const std::string& name(int32_t slot) const { return names_[slot]; }

  // Text variable: the name ends in "$" or was declared AS STRING.
  bool isString(int32_t slot) const {
    return endsInDollar_[slot] || groups_[groupOf_[slot]].declaredString;
  }
  // The record type of a record variable ("" for any other variable).
  const std::string& typeName(int32_t slot) const { return groups_[groupOf_[slot]].typeName; }
  // The record type under a name found at run time (a text that may name a
  // record variable); "" when no variable of that name has one. Makes no slot.
  const std::string& typeNameOf(std::string_view name) const;
  void declareString(int32_t slot) { groups_[groupOf_[slot]].declaredString = true; }
  void setTypeName(int32_t slot, std::string type) { groups_[groupOf_[slot]].typeName = std::move(type); }

  // The value as the evaluator sees it: text for a text variable, otherwise
  // the stored text read back as rational, complex, boolean or number.
  Value read(int32_t slot) const {
    const Value& stored = values_[slot];
    if (stored.isPlainNumber() && !isString(slot)) return Value::ofNumber(stored.number);
    return readSlow(slot);
  }
  // The value exactly as stored (what its text would be).
  const Value& raw(int32_t slot) const { return values_[slot]; }
  // Stores a value as its text would be stored (numbers rounded to 16 digits).
  void store(int32_t slot, Value v) {
    if (v.isPlainNumber() && !isString(slot)) {
      storeNumber(slot, v.number);
      return;
    }
    storeSlow(slot, std::move(v));
  }
  // A plain number into a numeric variable (the hot path of loops and sums).
  void storeNumber(int32_t slot, double x) {
    Value& dst = values_[slot];
    if (dst.isPlainNumber()) dst.number = roundTo16Digits(x);
    else dst = Value::ofNumber(roundTo16Digits(x));
  }
  void storeText(int32_t slot, SharedText text) { values_[slot] = Value::ofText(std::move(text)); }
  void storeText(int32_t slot, std::string_view text) { values_[slot] = Value::ofText(text); }
  // Appends to a text variable's own text: in place unless another variable
  // or value shares it.
  void appendText(int32_t slot, std::string_view more) {
    SharedText text = values_[slot].takeText();
    text.append(more);
    values_[slot] = Value::ofText(std::move(text));
  }
  // True when the variable still holds the very text `v` was read from.
  bool holdsText(int32_t slot, const Value& v) const {
    return values_[slot].isText() && values_[slot].text().data() == v.text().data();
  }
  // Puts back a value taken with raw() (no rounding needed).
  void restore(int32_t slot, Value v) { values_[slot] = std::move(v); }

  // CLEAR: every variable unset, no string declarations, no record types.
  void clear();

 private:
  Value readSlow(int32_t slot) const;
  void storeSlow(int32_t slot, Value v);

  struct Group {  // what is kept under the lower-cased name
    bool declaredString = false;
    std::string typeName;
  };
  std::vector<Value> values_;
  std::vector<std::string> names_;
  std::vector<bool> endsInDollar_;
  std::vector<int32_t> groupOf_;
  std::vector<Group> groups_;
  std::unordered_map<std::string, int32_t> slotByName_;
  std::unordered_map<std::string, int32_t> groupByLowerName_;
};

}  // namespace tarvik
