/*
 * Checks named dictionaries of text keys and values, and the listing of their keys into a string
 * array. Dictionary names ignore case and outer spaces, while keys are matched exactly. Values are
 * put straight into a dictionary's table, and the store's own calls then query, remove, clear or
 * list them. Listing also needs an ArrayStore, since the keys are delivered as an array there.
 */
#include "storage/dict_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/messages.h"
#include "text_vectors.h"

namespace tarvik {
namespace {

class DictStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setMessageSink([this](std::string_view line) { messages.emplace_back(line); });
  }
  void TearDown() override { setMessageSink(nullptr); }

  // The dictionary must already be defined, because the result of findDict is used without a
  // check.
  void put(std::string_view dict, std::string_view key, std::string_view value) {
    dicts.findDict(dict)->table.set(key, value);
  }
  // Each call replaces k$, so a pointer to its texts should not be kept across calls; the keys are
  // returned as a copy.
  std::vector<std::string> keysOf(std::string_view dict) {
    EXPECT_TRUE(dicts.listKeys(dict, "k$", arrays));
    ArrayEntry* a = arrays.find("k$");
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(a->lower1, 0);
    return a ? strings(a->texts) : std::vector<std::string>{};
  }

  DictStore dicts;
  ArrayStore arrays;
  std::vector<std::string> messages;
};

TEST_F(DictStoreTest, NamesIgnoreCaseAndSurroundingSpaces) {
  dicts.defineDict("  Scores ");
  DictStore::Entry* d = dicts.findDict("scores");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->name, "Scores");
  EXPECT_EQ(dicts.findDict("SCORES"), d);
  EXPECT_EQ(dicts.findDict("score"), nullptr);
  put("Scores", "Ann", "12");
  EXPECT_TRUE(dicts.hasKey("sCoReS", "Ann"));
  EXPECT_FALSE(dicts.hasKey("scores", "ann"));  // keys keep their case
}

TEST_F(DictStoreTest, UndefinedDictionaryMessages) {
  EXPECT_EQ(dicts.dictLength("Nope"), 0);
  dicts.removeKey("Nope", "k");
  dicts.clearDict("Nope");
  EXPECT_FALSE(dicts.listKeys("Nope", "k$", arrays));
  // Asking for a key in an undefined dictionary is a plain false, unlike the four calls above,
  // which each report.
  EXPECT_FALSE(dicts.hasKey("Nope", "k"));  // no message
  EXPECT_EQ(messages, (std::vector<std::string>{"Dictionary not defined in DLEN: Nope",
                                                "Dictionary not defined in DDEL: Nope",
                                                "Dictionary not defined in DCLEAR: Nope",
                                                "Dictionary not defined in DKEYS: Nope"}));
  EXPECT_EQ(arrays.find("k$"), nullptr);
}

TEST_F(DictStoreTest, DefineAgainAndClearEmptyTheTable) {
  dicts.defineDict("d");
  put("d", "a", "1");
  put("d", "b", "2");
  EXPECT_EQ(dicts.dictLength("d"), 2);
  // D names the same dictionary as d, so defining it again empties the table without a message.
  dicts.defineDict("D");
  EXPECT_EQ(dicts.dictLength("d"), 0);
  put("d", "a", "1");
  dicts.clearDict("d");
  EXPECT_EQ(dicts.dictLength("d"), 0);
  EXPECT_FALSE(dicts.hasKey("d", "a"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(DictStoreTest, RemovedKeyIsGoneOthersStay) {
  dicts.defineDict("d");
  for (int i = 0; i < 30; ++i) put("d", "k" + std::to_string(i), std::to_string(i));
  // If k28 was placed further along because slot 16 was taken, a plain gap left by k11 would end
  // the search for it too early. The loop below checks that it and the other keys are still found.
  dicts.removeKey("d", "k11");  // shares home slot 16 with k28
  // Removing an absent key is silent and leaves the count alone.
  dicts.removeKey("d", "absent");
  EXPECT_FALSE(dicts.hasKey("d", "k11"));
  EXPECT_EQ(dicts.dictLength("d"), 29);
  for (int i = 0; i < 30; ++i) {
    if (i == 11) continue;
    EXPECT_TRUE(dicts.hasKey("d", "k" + std::to_string(i))) << i;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(DictStoreTest, KeysFollowSlotOrderAndChangeAfterGrowth) {
  // Home slots in 64 slots: apple 63, banana 16, cherry 56; in 128: 63, 80, 120.
  dicts.defineDict("fruit");
  put("fruit", "apple", "1");
  put("fruit", "banana", "2");
  put("fruit", "cherry", "3");
  // The listing follows slots 16, 56 and 63, not the order of insertion.
  EXPECT_EQ(keysOf("fruit"), (std::vector<std::string>{"banana", "cherry", "apple"}));
  EXPECT_EQ(arrays.find("k$")->upper1, 2);

  // 3 + 43 = 46 keys make the table grow from 64 to 128 slots, which moves the home slots.
  for (int i = 0; i < 43; ++i) put("fruit", "f" + std::to_string(i), "x");
  ASSERT_EQ(dicts.findDict("fruit")->table.capacity(), 128);
  std::vector<std::string> keys = keysOf("fruit");
  ASSERT_EQ(keys.size(), 46u);
  std::vector<std::string> fruits;
  // None of the three fruit names starts with f, so this leaves them in listing order: now 63, 80,
  // 120.
  for (const std::string& k : keys)
    if (k[0] != 'f') fruits.push_back(k);
  EXPECT_EQ(fruits, (std::vector<std::string>{"apple", "banana", "cherry"}));
}

TEST_F(DictStoreTest, KeyListingDestination) {
  dicts.defineDict("d");
  // An earlier array of that name is replaced; an empty dictionary gives 0 to -1.
  ASSERT_TRUE(arrays.dimArray(arrays.idFor("k$"), "k$", 1, 5, 20, 0, 0));
  // The destination name is trimmed too, and the old 5..20 bounds must not survive.
  EXPECT_TRUE(dicts.listKeys("d", " k$ ", arrays));
  ArrayEntry* a = arrays.find("k$");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->isString);
  EXPECT_EQ(a->lower1, 0);
  EXPECT_EQ(a->upper1, -1);
  EXPECT_TRUE(a->texts.empty());

  // Without a trailing $ the destination would be numeric, so the call is refused and no array is
  // created.
  EXPECT_FALSE(dicts.listKeys("d", " names ", arrays));
  EXPECT_EQ(messages,
            std::vector<std::string>{"Expected destination string array in DKEYS: names"});
  EXPECT_EQ(arrays.find("names"), nullptr);
}

}  // namespace
}  // namespace tarvik
