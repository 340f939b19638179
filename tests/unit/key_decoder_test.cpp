/*
 * Plays scripted bytes to KeyReader in place of a terminal and checks the keys that come back. The
 * reader pulls its bytes through a callback, so a test decides when a byte, a pause or the end
 * arrives. The table and sequence tests go through decodeAll, which collects keys until the source
 * runs out; the last test drives the reader by hand to count its reads.
 */
#include "devices/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik {
namespace {

// Decodes every key in `bytes` (which then end), as PollKey would see them.
std::vector<std::string> decodeAll(const std::string& bytes) {
  size_t next = 0;
  KeyReader reader([&](int) {
    return next < bytes.size() ? static_cast<unsigned char>(bytes[next++]) : kEndOfInput;
  });
  // The loop tests whether a key is present, not whether it has text, so the empty string given
  // for a swallowed sequence is collected too.
  std::vector<std::string> keys;
  while (std::optional<std::string> key = reader.readKey(0)) keys.push_back(*key);
  return keys;
}

std::string ext(int code) { return std::string{static_cast<char>(255), static_cast<char>(code)}; }

TEST(KeyDecoder, TerminalSequencesBecomeScanCodes) {
  struct Case {
    const char* bytes;
    std::string key;
  } cases[] = {
      {"\x1b[A", ext(72)},   {"\x1b[B", ext(80)},   {"\x1b[C", ext(77)},   {"\x1b[D", ext(75)},
      {"\x1b[H", ext(71)},   {"\x1b[F", ext(79)},   {"\x1bOA", ext(72)},   {"\x1bOB", ext(80)},
      {"\x1bOC", ext(77)},   {"\x1bOD", ext(75)},   {"\x1bOH", ext(71)},   {"\x1bOF", ext(79)},
      {"\x1b[1~", ext(71)},  {"\x1b[7~", ext(71)},  {"\x1b[4~", ext(79)},  {"\x1b[8~", ext(79)},
      {"\x1b[2~", ext(82)},  {"\x1b[3~", ext(83)},  {"\x1b[5~", ext(73)},  {"\x1b[6~", ext(81)},
      {"\x1b[1;5A", ext(72)}, {"\x1b[3;2~", ext(83)},
      {"\r", "\r"},          {"\n", "\r"},          {"\x7f", "\b"},        {"\b", "\b"},
      {"\t", "\t"},          {"\x1b", "\x1b"},      {"a", "a"},            {"\xc3\xa9", "\xc3\xa9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeAll(c.bytes), std::vector<std::string>{c.key}) << "bytes: " << c.bytes + 1;
  }
}

// The byte after ESC decides whether a sequence has begun; when it has not, that byte must still
// come back as the next key.
TEST(KeyDecoder, EscFollowedByAnotherKeyGivesBothKeys) {
  EXPECT_EQ(decodeAll("\x1bx"), (std::vector<std::string>{"\x1b", "x"}));
  EXPECT_EQ(decodeAll("\x1b\x1b[A"), (std::vector<std::string>{"\x1b", ext(72)}));
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  // F5 and F1 (xterm and Linux console forms) name no key of ours.
  EXPECT_EQ(decodeAll("\x1b[15~a"), (std::vector<std::string>{"", "a"}));
  EXPECT_EQ(decodeAll("\x1bOPb"), (std::vector<std::string>{"", "b"}));
  EXPECT_EQ(decodeAll("\x1b[[Ac"), (std::vector<std::string>{"", "c"}));
}

TEST(KeyDecoder, NoByteIsNoKeyAndEndIsRemembered) {
  int calls = 0;
  KeyReader reader([&](int) { return ++calls == 1 ? kNoByte : kEndOfInput; });
  EXPECT_FALSE(reader.readKey(0));
  EXPECT_FALSE(reader.ended());
  EXPECT_FALSE(reader.readKey(0));
  EXPECT_TRUE(reader.ended());
  EXPECT_FALSE(reader.readKey(0));
  // The third readKey answered from the remembered end: the source was asked twice, not three
  // times.
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace tarvik
