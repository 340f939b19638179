/*
 * Checks a string-to-string hash table by its answers and by its layout: absent and empty keys,
 * slot order, growth, and removal among colliding keys. Each test fills its own map. Two of them
 * rely on home slots being the hash modulo 64, the capacity before growth, so changing the hash or
 * that capacity means choosing new keys.
 */
#include "storage/string_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik {
namespace {

TEST(StringMap, MissingKeyReadsAsEmptyAndCaseMatters) {
  StringMap m;
  m.set("Total", "1");
  EXPECT_EQ(m.get("Total"), "1");
  EXPECT_EQ(m.get("total"), "");
  EXPECT_FALSE(m.contains("total"));
}

TEST(StringMap, EmptyKeyHashesToSlotFive) {
  EXPECT_EQ(StringMap::hash(""), 2166136261u);
  // "k39" has home slot 6 and "k37" home slot 4, so slot order shows where "" went.
  StringMap m;
  // 2166136261 modulo 64 is 5. The keys go in with home slots 6, 5, 4 and must come out as 4, 5,
  // 6, so insertion order cannot pass by accident.
  m.set("k39", "6");
  m.set("", "x");
  m.set("k37", "4");
  std::vector<std::string> keys;
  m.forEachSlot([&](const StringMap::Slot& s) { keys.push_back(s.key); });
  EXPECT_EQ(keys, (std::vector<std::string>{"k37", "", "k39"}));
  EXPECT_EQ(m.get(""), "x");
}

TEST(StringMap, GrowsWhenStoringThe46thKey) {
  StringMap m;
  for (int i = 0; i < 45; ++i) m.set("k" + std::to_string(i), std::to_string(i));
  EXPECT_EQ(m.capacity(), 64);
  m.set("k45", "45");
  EXPECT_EQ(m.capacity(), 128);
  for (int i = 0; i < 46; ++i) EXPECT_EQ(m.get("k" + std::to_string(i)), std::to_string(i));
}

// Growth depends on the 45 keys already stored, not on whether the key is new, so replacing "k0"
// doubles the table while the count stays 45.
TEST(StringMap, ReplacingAtThresholdStillGrows) {
  StringMap m;
  for (int i = 0; i < 45; ++i) m.set("k" + std::to_string(i), "v");
  m.set("k0", "again");
  EXPECT_EQ(m.capacity(), 128);
  EXPECT_EQ(m.count(), 45);
}

TEST(StringMap, RemovalInsideProbeRunKeepsOthersReachable) {
  // Find three keys sharing one home slot, so they form a probe run.
  StringMap m;
  std::vector<std::string> same;
  uint32_t home = StringMap::hash("a0") % 64;
  for (int i = 0; same.size() < 3; ++i) {
    std::string k = "a" + std::to_string(i);
    if (StringMap::hash(k) % 64 == home) same.push_back(k);
  }
  for (auto& k : same) m.set(k, k);
  // The first key of the run is the critical one: if its slot were merely emptied, a search for
  // the other two would stop there and miss them.
  m.remove(same[0]);
  EXPECT_FALSE(m.contains(same[0]));
  EXPECT_EQ(m.get(same[1]), same[1]);
  EXPECT_EQ(m.get(same[2]), same[2]);
  EXPECT_EQ(m.count(), 2);
}

}  // namespace
}  // namespace tarvik
