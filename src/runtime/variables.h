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

#include "numeric/convert.h"
#include "runtime/checks.h"
#include "runtime/value.h"

namespace tarvik {

class VariableTable {
 public:
  // The slot of a variable name (as written, trimmed); made on first use.
  int32_t slotFor(std::string_view name);
  const std::string& name(int32_t slot) const { return names_[slot]; }
  size_t count() const { return values_.size(); }
  // The slots whose names differ only in letter case share one group.
  int32_t group(int32_t slot) const { return groupOf_[slot]; }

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

  // What the program can store in each slot, decided before the run: slots
  // that only ever hold a plain number, and text slots that read as their
  // text (never as a record's name). Slots made later are neither.
  const std::vector<uint8_t>& numberSlots() const { return numberSlots_; }
  const std::vector<uint8_t>& plainTextSlots() const { return plainTextSlots_; }
  bool isNumberSlot(int32_t slot) const {
    return static_cast<size_t>(slot) < numberSlots_.size() && numberSlots_[slot];
  }
  void setSlotFacts(std::vector<uint8_t> numberSlots, std::vector<uint8_t> plainTextSlots);

  // The value as the evaluator sees it: text for a text variable, otherwise
  // the stored text read back as rational, complex, boolean or number.
  Value read(int32_t slot) const {
    const Value& stored = values_[slot];
    if (stored.isPlainNumber() && !isString(slot)) return Value::ofNumber(stored.number);
    return readSlow(slot);
  }
  // The value exactly as stored (what its text would be).
  const Value& raw(int32_t slot) const { return values_[slot]; }
  // A slot that only ever holds a plain number.
  double numberAt(int32_t slot) const {
    TARVIK_CHECK(values_[slot].isPlainNumber());
    return values_[slot].number;
  }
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

  // LOCAL, parameters and FUNCTION results: the call at `depth` keeps the
  // variable's value to put back when it returns, once per call however
  // often the name is made local, and the variable takes `v`.
  struct Saved {
    int32_t slot;
    uint32_t previousDepth;
    Value value;
  };
  void makeLocal(int32_t slot, uint32_t depth, Value v, std::vector<Saved>& saved) {
    if (savedAt_[slot] != depth) {
      saved.push_back(Saved{slot, savedAt_[slot], std::move(values_[slot])});
      savedAt_[slot] = depth;
    }
    store(slot, std::move(v));
  }
  // The same for a slot that only ever holds numbers.
  void makeLocalNumber(int32_t slot, uint32_t depth, double x, std::vector<Saved>& saved) {
    if (savedAt_[slot] != depth) {
      saved.push_back(Saved{slot, savedAt_[slot], values_[slot]});
      savedAt_[slot] = depth;
    }
    storeNumber(slot, x);
  }
  // Gives a saved variable its value back (last saved first).
  void restore(Saved& s) {
    values_[s.slot] = std::move(s.value);
    savedAt_[s.slot] = s.previousDepth;
  }
  // Puts a value taken with raw() into another slot (no rounding needed).
  void restore(int32_t slot, Value v) { values_[slot] = std::move(v); }

  // CLEAR: every variable unset, no string declarations, no record types.
  void clear();

 private:
  Value readSlow(int32_t slot) const;
  void storeSlow(int32_t slot, Value v);
  // An unset variable: a number slot reads 0, any other the empty text (which
  // a numeric variable reads as 0 as well).
  Value unset(int32_t slot) const {
    return slot < static_cast<int32_t>(numberSlots_.size()) && numberSlots_[slot] ? Value() : Value::ofText("");
  }

  struct Group {  // what is kept under the lower-cased name
    bool declaredString = false;
    std::string typeName;
  };
  std::vector<Value> values_;
  std::vector<std::string> names_;
  std::vector<bool> endsInDollar_;
  std::vector<int32_t> groupOf_;
  std::vector<uint32_t> savedAt_;  // the call depth that saved the slot's value, 0 for none
  std::vector<Group> groups_;
  std::vector<uint8_t> numberSlots_, plainTextSlots_;
  std::unordered_map<std::string, int32_t> slotByName_;
  std::unordered_map<std::string, int32_t> groupByLowerName_;
};

}  // namespace tarvik
