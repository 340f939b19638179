/*
 * Checks how arrays are created, resized, edited, erased and looked up, comparing both the entry
 * left in the store and the exact message lines a refusal prints. The fixture collects those lines
 * in a vector, so an empty vector means the calls were silent. Names become ids through idFor
 * before dimArray, redimArray or eraseArray runs, while find accepts a name or an id. Insert and
 * delete skip the store and work directly on an ArrayEntry.
 */
#include "storage/array_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "runtime/messages.h"
#include "text_vectors.h"

namespace tarvik {
namespace {

// The message sink captures this fixture and lives outside it, so TearDown must reset it before
// the fixture is destroyed.
class ArrayStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setMessageSink([this](std::string_view line) { messages.emplace_back(line); });
  }
  void TearDown() override { setMessageSink(nullptr); }

  // One dimension: the second pair of bounds is passed as 0, 0.
  bool dim(std::string_view name, int64_t l1, int64_t u1) {
    return store.dimArray(store.idFor(name), name, 1, l1, u1, 0, 0);
  }
  bool dim2(std::string_view name, int64_t l1, int64_t u1, int64_t l2, int64_t u2) {
    return store.dimArray(store.idFor(name), name, 2, l1, u1, l2, u2);
  }
  // REDIM supplies upper bounds only. The lower bounds come from the existing array, or are 0 for
  // a new one.
  bool redim(std::string_view name, bool preserve, int64_t dims, int64_t u1, int64_t u2 = 0) {
    return store.redimArray(store.idFor(name), name, preserve, dims, u1, u2);
  }
  // Derives the upper bound from the number of values: lower 5 with three values gives 5..7. It
  // writes to numbers, so the name must not end in $. Calling it again with the same name resets
  // the array, which the table tests rely on. The reference points into the store, and callers
  // keep using it after a redim.
  ArrayEntry& filled(std::string_view name, int64_t lower, const std::vector<double>& values) {
    EXPECT_TRUE(dim(name, lower, lower + static_cast<int64_t>(values.size()) - 1));
    ArrayEntry* a = store.find(name);
    a->numbers = values;
    return *a;
  }

  ArrayStore store;
  std::vector<std::string> messages;
};

TEST_F(ArrayStoreTest, CreationChecksBoundsAndSize) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    int64_t dims, l1, u1, l2, u2;
    bool ok;
    int64_t count;
    std::string message;
  } cases[] = {
      {1, 1, 0, 0, 0, true, 0, ""},
      {1, 1, -1, 0, 0, false, 0, "Invalid array bounds for a"},
      {1, -3, 3, 0, 0, true, 7, ""},
      {2, 1, 0, 0, 3, false, 0, "Invalid 2D array bounds for a"},
      {2, 0, 2, 1, 0, false, 0, "Invalid 2D array bounds for a"},
      {2, 0, 0, 5, 5, true, 1, ""},
      {2, 1, 3, 0, 4, true, 15, ""},
      {1, 0, 1000000000000, 0, 0, false, 0, "Out of memory for array: a"},
      {2, 0, 1000000, 0, 1000000, false, 0, "Out of memory for array: a"},
      {1, kMin, kMax, 0, 0, false, 0, "Out of memory for array: a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dims << "D " << c.l1 << ".." << c.u1 << ", " << c.l2
                                    << ".." << c.u2);
    // A new store per case means a null find proves that the refused creation left no entry
    // behind.
    ArrayStore fresh;
    messages.clear();
    EXPECT_EQ(fresh.dimArray(fresh.idFor("a"), "a", c.dims, c.l1, c.u1, c.l2, c.u2), c.ok);
    ArrayEntry* a = fresh.find("a");
    // Stops the test here on a mismatch, because the next block dereferences a.
    ASSERT_EQ(a != nullptr, c.ok);
    if (c.ok) {
      EXPECT_EQ(a->count(), c.count);
      EXPECT_EQ(static_cast<int64_t>(a->numbers.size()), c.count);
      EXPECT_TRUE(messages.empty());
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{c.message});
    }
  }
}

// The trailing $ makes a string array. Outer spaces are trimmed from the stored name, but its
// letter case is kept.
TEST_F(ArrayStoreTest, NameFixesKindAndLookupIgnoresCaseAndSpaces) {
  ASSERT_TRUE(dim("  Names$ ", 0, 2));
  ArrayEntry* a = store.find("names$");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "Names$");
  EXPECT_TRUE(a->isString);
  EXPECT_EQ(strings(a->texts), std::vector<std::string>(3));
  EXPECT_EQ(store.find(" NAMES$"), a);
  EXPECT_EQ(store.find("names"), nullptr);
  EXPECT_EQ(store.find("never"), nullptr);

  // Re-creating discards the contents silently and keeps the first spelling.
  a->texts[1] = SharedText("x");
  // The pointer a is used again after this call, so creating the array anew has to reuse the same
  // entry.
  ASSERT_TRUE(dim("NAMES$", 1, 4));
  EXPECT_EQ(a->name, "Names$");
  EXPECT_EQ(strings(a->texts), std::vector<std::string>(4));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ArrayStoreTest, RedimOfMissingArrayStartsAtZero) {
  ASSERT_TRUE(redim("m", false, 2, 3, 4));
  ArrayEntry* m = store.find("m");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->dims, 2);
  EXPECT_EQ(m->lower1, 0);
  EXPECT_EQ(m->upper1, 3);
  EXPECT_EQ(m->lower2, 0);
  EXPECT_EQ(m->upper2, 4);
  // 0..3 by 0..4 is 4 * 5 = 20 elements.
  EXPECT_EQ(m->numbers.size(), 20u);
}

TEST_F(ArrayStoreTest, RedimWithoutPreserveKeepsLowerBoundAndResets) {
  ArrayEntry& a = filled("a", 5, {1, 2, 3});
  // The lower bound stays 5, so an upper bound of 9 gives five elements, all zero.
  ASSERT_TRUE(redim("a", false, 1, 9));
  EXPECT_EQ(a.lower1, 5);
  EXPECT_EQ(a.numbers, std::vector<double>(5, 0.0));
  // The number of dimensions may change; the second lower bound starts at 0.
  ASSERT_TRUE(redim("a", false, 2, 6, 2));
  EXPECT_EQ(a.dims, 2);
  EXPECT_EQ(a.lower1, 5);
  EXPECT_EQ(a.lower2, 0);
  // 5..6 by 0..2 is 2 * 3 = 6.
  EXPECT_EQ(a.count(), 6);
}

// The array is 5..7 in each case. PRESERVE with an upper bound of 3 would leave 3 - 5 + 1 = -1
// elements, and asking for two dimensions changes its shape. Messages quote the spelling used in
// the call, Arr, although the array was created as arr.
TEST_F(ArrayStoreTest, RedimRefusals) {
  struct Case {
    bool preserve;
    int64_t dims, u1, u2;
    std::string message;
  } cases[] = {
      {false, 1, -1, 0, "Illegal function call (negative array size): Arr"},
      {false, 2, 3, -1, "Illegal function call (negative array size): Arr"},
      {true, 2, 6, 1, "Cannot change dimensions with REDIM PRESERVE: Arr"},
      {true, 1, 3, 0, "Invalid bounds in REDIM PRESERVE: Arr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    filled("arr", 5, {1, 2, 3});
    messages.clear();
    EXPECT_FALSE(redim("Arr", c.preserve, c.dims, c.u1, c.u2));
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    ArrayEntry* a = store.find("arr");
    ASSERT_NE(a, nullptr);
    // A refused resize must leave the old contents as they were.
    EXPECT_EQ(a->numbers, (std::vector<double>{1, 2, 3}));
  }
  // Down to lower bound - 1 is an allowed, empty array.
  filled("arr", 5, {1, 2, 3});
  EXPECT_TRUE(redim("arr", true, 1, 4));
  EXPECT_EQ(store.find("arr")->count(), 0);
}

TEST_F(ArrayStoreTest, PreserveShrinksAndGrowsOneDimension) {
  ArrayEntry& a = filled("a", 0, {1, 2, 3, 4, 5});
  ASSERT_TRUE(redim("a", true, 1, 2));
  EXPECT_EQ(a.upper1, 2);
  EXPECT_EQ(a.numbers, (std::vector<double>{1, 2, 3}));
  // Growing back to 0..4 must give zeros in the last two places; the 4 and 5 cut off by the shrink
  // do not return.
  ASSERT_TRUE(redim("a", true, 1, 4));
  EXPECT_EQ(a.numbers, (std::vector<double>{1, 2, 3, 0, 0}));

  ASSERT_TRUE(dim("t$", 0, 2));
  ArrayEntry* t = store.find("t$");
  t->texts = {SharedText("a"), SharedText("b"), SharedText("c")};
  ASSERT_TRUE(redim("t$", true, 1, 4));
  EXPECT_EQ(strings(t->texts), (std::vector<std::string>{"a", "b", "c", "", ""}));
}

// PRESERVE keeps each element at its row and column, not at its flat position. The row length goes
// from 4 to 5, so 11, the start of row 1, moves from index 4 to index 5, and the new column is
// filled with 0.
TEST_F(ArrayStoreTest, PreserveKeepsRowsAndColumnsInTwoDimensions) {
  ASSERT_TRUE(dim2("m", 0, 2, 0, 3));  // 3 x 4
  ArrayEntry* m = store.find("m");
  for (int64_t r = 0; r <= 2; ++r)
    for (int64_t c = 0; c <= 3; ++c) m->numbers[m->offset(r, c)] = 10.0 * r + c + 1;
  ASSERT_TRUE(redim("m", true, 2, 1, 4));  // 2 x 5
  ASSERT_EQ(m->count(), 10);
  EXPECT_EQ(m->numbers, (std::vector<double>{1, 2, 3, 4, 0, 11, 12, 13, 14, 0}));
}

// The index uses the array's own bounds, here 1..3. Index 2 puts the 9 before 20, and 4, one past
// the end, appends. Anything lower or higher is clamped to those two ends.
TEST_F(ArrayStoreTest, InsertClampsToTheEnds) {
  struct Case {
    int64_t index;
    std::vector<double> expected;
  } cases[] = {
      {-5, {9, 10, 20, 30}}, {1, {9, 10, 20, 30}},  {2, {10, 9, 20, 30}},
      {4, {10, 20, 30, 9}},  {100, {10, 20, 30, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ArrayEntry& a = filled("a", 1, {10, 20, 30});
    // For a numeric array the number is stored and the text argument is ignored, so texts stays
    // empty.
    ArrayStore::insertElement(a, c.index, 9, SharedText("ignored"));
    EXPECT_EQ(a.upper1, 4);
    EXPECT_EQ(a.numbers, c.expected);
    EXPECT_TRUE(a.texts.empty());
  }
  // 1..0 is an empty array, so index 7 clamps to 1 and the upper bound rises from 0 to 1.
  ASSERT_TRUE(dim("e$", 1, 0));
  ArrayEntry* e = store.find("e$");
  ArrayStore::insertElement(*e, 7, 0, SharedText("only"));
  EXPECT_EQ(strings(e->texts), std::vector<std::string>{"only"});
  EXPECT_EQ(e->upper1, 1);
}

TEST_F(ArrayStoreTest, DeleteRemovesOneElementOrReports) {
  ArrayEntry& a = filled("a", 1, {10, 20, 30});
  ArrayStore::deleteElement(a, 2);
  EXPECT_EQ(a.numbers, (std::vector<double>{10, 30}));
  EXPECT_EQ(a.upper1, 2);

  // The array is now 1..2, so 0 and 3 lie just outside it; both calls report and change nothing.
  ArrayStore::deleteElement(a, 0);
  ArrayStore::deleteElement(a, 3);
  EXPECT_EQ(a.numbers, (std::vector<double>{10, 30}));

  // Deleting the last element turns 4..4 into 4..3. A further delete gets its own message and must
  // not lower the bound again.
  ArrayEntry& one = filled("one", 4, {7});
  ArrayStore::deleteElement(one, 4);
  EXPECT_EQ(one.upper1, 3);
  EXPECT_TRUE(one.numbers.empty());
  ArrayStore::deleteElement(one, 4);
  EXPECT_EQ(one.upper1, 3);

  EXPECT_EQ(messages, (std::vector<std::string>{"Subscript out of range in DELETE",
                                                "Subscript out of range in DELETE",
                                                "Cannot delete from empty array"}));
}

TEST_F(ArrayStoreTest, EraseAndClear) {
  filled("first", 0, {1});
  filled("second", 0, {2});
  filled("third", 0, {3});
  // Erasing one array must not disturb the ids or contents of the others.
  store.eraseArray(store.idFor("FIRST"), "FIRST");
  EXPECT_EQ(store.find("first"), nullptr);
  ASSERT_NE(store.find("second"), nullptr);
  EXPECT_EQ(store.find("third")->numbers, std::vector<double>{3});
  EXPECT_TRUE(messages.empty());

  // An array already erased and a name that never had one give the same message. idFor hands out
  // an id even when no array exists.
  store.eraseArray(store.idFor("first"), "First");
  store.eraseArray(store.idFor("ghost"), "Ghost");
  EXPECT_EQ(messages, (std::vector<std::string>{"Array not dimensioned in ERASE: First",
                                                "Array not dimensioned in ERASE: Ghost"}));

  // After ERASE the name is free for a new array with a new spelling.
  ASSERT_TRUE(dim("FIRST", 0, 1));
  EXPECT_EQ(store.find("first")->name, "FIRST");

  // clear drops the arrays but keeps the link from name to id, so an id obtained earlier finds the
  // array once it is created again.
  int id = store.idFor("second");
  store.clear();
  EXPECT_EQ(store.find(id), nullptr);
  EXPECT_EQ(store.find("third"), nullptr);
  ASSERT_TRUE(dim("second", 0, 0));
  EXPECT_EQ(store.find(id), store.find("second"));
}

}  // namespace
}  // namespace tarvik
