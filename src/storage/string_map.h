#pragma once
// Open-addressing text-to-text table (FNV-1a, linear probing, grows past 70%).
// Iteration follows slot order, which is what DKEYS shows, so the probing and
// growth rules are part of the language's observable behaviour.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

class StringMap {
 public:
  struct Slot {
    std::string key;
    std::string value;
    bool occupied = false;
  };

  StringMap();

  void set(std::string_view key, std::string_view value);
  std::string get(std::string_view key) const;  // "" when absent
  bool contains(std::string_view key) const;
  void remove(std::string_view key);
  // Visits the occupied slots in ascending slot order.
  void forEachSlot(const std::function<void(const Slot&)>& visit) const;

  int64_t count() const { return count_; }
  int64_t capacity() const { return static_cast<int64_t>(slots_.size()); }

  static uint32_t hash(std::string_view key);

 private:
  void grow();
  int64_t find(std::string_view key) const;  // slot index or -1

  std::vector<Slot> slots_;
  int64_t count_ = 0;
};

}  // namespace tarvik
