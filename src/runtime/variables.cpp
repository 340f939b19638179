/*
 * Hands out variable slots and does the reads and writes that need a conversion between text and
 * typed values. Per-slot data sits in parallel vectors indexed by slot, while the string
 * declaration and record type sit in a group reached through groupOf_. The conversions ask that
 * group which kind of variable they face.
 */
#include "runtime/variables.h"

#include "numeric/convert.h"
#include "storage/text.h"

namespace tarvik {

// "Total" and "TOTAL" get two slots but one group, so declaring either as a string affects both.
// Every per-slot vector must grow by one here, or later slots would read their neighbours' data.
int32_t VariableTable::slotFor(std::string_view name) {
  auto found = slotByName_.find(std::string(name));
  if (found != slotByName_.end()) return found->second;
  int32_t slot = static_cast<int32_t>(values_.size());
  std::string lower = toLower(name);
  auto group = groupByLowerName_.find(lower);
  int32_t groupIndex;
  if (group == groupByLowerName_.end()) {
    groupIndex = static_cast<int32_t>(groups_.size());
    groups_.emplace_back();
    groupByLowerName_.emplace(std::move(lower), groupIndex);
  } else {
    groupIndex = group->second;
  }
  values_.push_back(Value::ofText(""));
  savedAt_.push_back(0);
  names_.emplace_back(name);
  endsInDollar_.push_back(endsInDollar(name));
  groupOf_.push_back(groupIndex);
  slotByName_.emplace(std::string(name), slot);
  return slot;
}

Value VariableTable::readSlow(int32_t slot) const {
  const Value& stored = values_[slot];
  // A number stored before declareString is still a number here; it is converted on each read and
  // the slot stays unchanged.
  if (isString(slot)) {
    if (stored.isText()) return stored;
    return Value::ofText(valueToText(stored));
  }
  if (stored.isText()) return textToValue(stored.text());
  return stored;
}

void VariableTable::storeSlow(int32_t slot, Value v) {
  // A text variable keeps the exact text; a numeric one the value its text reads back as.
  if (isString(slot) && !v.isText()) {
    values_[slot] = Value::ofText(valueToText(v));
    return;
  }
  values_[slot] = normalizeStored(std::move(v));
}

const std::string& VariableTable::typeNameOf(std::string_view name) const {
  // The result is a reference, so the empty answer needs an object that outlives the call.
  static const std::string none;
  auto group = groupByLowerName_.find(toLower(name));
  return group == groupByLowerName_.end() ? none : groups_[group->second].typeName;
}

void VariableTable::setSlotFacts(std::vector<uint8_t> numberSlots, std::vector<uint8_t> plainTextSlots) {
  numberSlots_ = std::move(numberSlots);
  plainTextSlots_ = std::move(plainTextSlots);
  // Slots start as empty text, which would fail the plain-number check in numberAt.
  for (size_t slot = 0; slot < numberSlots_.size(); ++slot)
    if (numberSlots_[slot] && values_[slot].isText() && values_[slot].text().empty()) values_[slot] = Value();
}

void VariableTable::clear() {
  // Names, groups and slot facts survive, so slot numbers handed out earlier stay valid.
  for (size_t slot = 0; slot < values_.size(); ++slot) values_[slot] = unset(static_cast<int32_t>(slot));
  for (Group& g : groups_) g = Group{};
}

}  // namespace tarvik
