#pragma once
// Shared texts as plain strings, for comparisons in tests.
#include <string>
#include <vector>

#include "runtime/shared_text.h"

namespace tarvik {

inline std::vector<std::string> strings(const std::vector<SharedText>& texts) {
  std::vector<std::string> out;
  for (const SharedText& t : texts) out.push_back(t.str());
  return out;
}

}  // namespace tarvik
