#pragma once
// The script's named dictionaries, each one StringMap.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/array_store.h"
#include "storage/string_map.h"

namespace tarvik {

class DictStore {
 public:
  struct Entry {
    std::string name;  // as first defined, trimmed
    StringMap table;
  };

  Entry* findDict(std::string_view name);  // trimmed, case ignored
  void defineDict(std::string_view name);  // defines it, or empties it
  int64_t dictLength(std::string_view name);  // message when undefined
  bool hasKey(std::string_view name, std::string_view key);
  void removeKey(std::string_view name, std::string_view key);  // message when undefined
  void clearDict(std::string_view name);                        // message when undefined
  bool listKeys(std::string_view name, std::string_view arrayName, ArrayStore& arrays);
  void clear() { entries_.clear(); }

 private:
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace tarvik
