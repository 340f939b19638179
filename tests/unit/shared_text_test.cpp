#include "runtime/shared_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik {
namespace {

TEST(SharedText, CopiesNeverSeeLaterAppends) {
  SharedText a("ab");
  SharedText b = a;
  a.append("cd");
  SharedText c = a;
  a.append("ef");
  EXPECT_EQ(a.view(), "abcdef");
  EXPECT_EQ(b.view(), "ab");
  EXPECT_EQ(c.view(), "abcd");
  // Grown in place once unshared: the bytes stay where they are.
  c = SharedText();
  const char* before = a.data();
  a.append("g");
  EXPECT_EQ(a.data(), before);
  EXPECT_EQ(a.view(), "abcdefg");
}

TEST(SharedText, AppendsItsOwnBytes) {
  SharedText t("xy");
  for (int i = 0; i < 4; ++i) t.append(t.view());
  EXPECT_EQ(t.view(), "xyxyxyxyxyxyxyxyxyxyxyxyxyxyxyxy");
  SharedText one("q");
  SharedText same("q");
  EXPECT_EQ(one.data(), same.data());  // one-byte texts are made once
  one.append("r");
  EXPECT_EQ(one.view(), "qr");
  EXPECT_EQ(same.view(), "q");
  EXPECT_TRUE(SharedText().empty());
  EXPECT_EQ(SharedText("").data(), SharedText().data());
}

}  // namespace
}  // namespace tarvik
