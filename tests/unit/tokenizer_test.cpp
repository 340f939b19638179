/*
 * Checks what tokenize() makes of short sources. Most checks flatten the token list with render()
 * and compare it with a literal, so one string covers kinds, decoded texts and their order. The
 * other tests read the tokens directly for what that string leaves out: line and column, the
 * largest column, and where a text is stored. Token texts may point into the source, so the source
 * string has to stay alive while the tokens are read.
 */
#include "lexer/token.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik {
namespace {

// Renders tokens compactly: kind number and text, e.g. "0:x 9:= 1:5 12:".
// Control characters inside texts are shown as <code>.
std::string render(const TokenList& tokens) {
  std::string out;
  for (const Token& t : tokens) {
    if (!out.empty()) out += ' ';
    // The kind appears as its enumerator's number, so renumbering TokenKind changes the expected
    // strings throughout the table.
    out += std::to_string(static_cast<int>(t.kind)) + ':';
    // Reading bytes as unsigned char makes 0xE9 print as <233>; where plain char is signed it
    // would be negative and print as <-23>.
    for (unsigned char c : t.text) {
      if (c < 32 || c > 126) out += '<' + std::to_string(c) + '>';
      else out += static_cast<char>(c);
    }
  }
  return out;
}

struct Case {
  const char* name;
  // Built from a literal, which ends at its first NUL, so a source with a NUL inside needs a test
  // of its own.
  std::string source;
  const char* expected;
};

// A line end's text is a backslash and an n, hence 10:\n and not 10:<10>. Kind 12 closes the list,
// even for an empty source. A word is a label (11) only when it comes first on its line and the
// colon touches it: "start:" gives 11:start: but "start :" gives 0:start 8::. A fraction is one
// number only if the r touches the denominator and the numerator has no dot, so "3/4r" is one
// token and "1.5/2r" three. The operator != is reported as <>, and a ! directly before a string
// vanishes.
const Case kCases[] = {
    {"empty", "", "12:"},
    {"assignment spacing", "x = 5", "0:x 9:= 1:5 12:"},
    {"assignment tight", "x=5", "0:x 9:= 1:5 12:"},
    {"double equals", "a==b", "0:a 9:= 9:= 0:b 12:"},
    {"crlf lines", "a\r\nb", "0:a 10:\\n 0:b 12:"},
    {"label", "start: x", "11:start: 0:x 12:"},
    {"indented label", "  start:", "11:start: 12:"},
    {"label on next line", "a\nb:", "0:a 10:\\n 11:b: 12:"},
    {"space before colon", "start :", "0:start 8:: 12:"},
    {"not at line start", "x start:", "0:x 0:start 8:: 12:"},
    {"keyword as label", "CLS: PRINT 1", "11:CLS: 0:PRINT 1:1 12:"},
    {"keyword then colon", "CLS : PRINT", "0:CLS 8:: 0:PRINT 12:"},
    {"dollar label", "a$:", "11:a$: 12:"},
    {"rem comment", "x rem y\nz", "0:x 10:\\n 0:z 12:"},
    {"REM comment upper", "REM hello\nz", "10:\\n 0:z 12:"},
    {"rem keeps line start", "rem\nz:", "10:\\n 11:z: 12:"},
    {"remark is a word", "remark", "0:remark 12:"},
    {"rem$ is a word", "rem$", "0:rem$ 12:"},
    {"apostrophe comment", "x ' y = 1\nz", "0:x 10:\\n 0:z 12:"},
    {"block comment keeps lines", "a /' one\ntwo\nthree\n'/ b",
     "0:a 10:\\n 10:\\n 10:\\n 0:b 12:"},
    {"unterminated block comment", "a /' x", "0:a 12:"},
    {"doubled quote", "\"say \"\"hi\"\"\"", "2:say \"hi\" 12:"},
    {"escapes", R"("a\tb\n\r\\\"\0")", "2:a<9>b<10><13>\\\"<0> 12:"},
    {"hex escape", R"("\x41\x6a")", "2:Aj 12:"},
    {"hex escape stops at non-hex", R"("\x4g\xg1")", "2:<4><0> 12:"},
    {"short hex escape", R"("\x4)", "2:x4 12:"},
    {"unknown escape", R"("\q")", "2:q 12:"},
    {"backslash at end", "\"a\\", "2:a\\ 12:"},
    {"string spans lines", "\"a\nb\" c", "2:a<10>b 0:c 12:"},
    {"open string at end", "x \"abc", "0:x 2:abc 12:"},
    {"lone quote at end", "x \"", "0:x 12:"},
    {"number leading dot", ".5", "1:.5 12:"},
    {"number trailing dot", "5.", "1:5. 12:"},
    {"second dot starts number", "1.2.3", "1:1.2 1:.3 12:"},
    {"signed exponent", "1.5e-3", "1:1.5e-3 12:"},
    {"bare exponent", "2e ", "1:2e 12:"},
    {"suffixes", "3i 2J 7R", "1:3i 1:2J 1:7R 12:"},
    {"rational", "3/4r", "1:3/4r 12:"},
    {"rational upper", "3/4R+1", "1:3/4R 3:+ 1:1 12:"},
    {"division", "3/4", "1:3 3:/ 1:4 12:"},
    {"division then r word", "3/4 r", "1:3 3:/ 1:4 0:r 12:"},
    {"no rational after dot", "1.5/2r", "1:1.5 3:/ 1:2r 12:"},
    {"line number against keyword", "10PRINT", "1:10 0:PRINT 12:"},
    {"incdec", "5--3", "1:5 16:-- 1:3 12:"},
    {"increment", "x++", "0:x 16:++ 12:"},
    {"compound assigns", "a+=1 b-=1 c*=1 d/=1 e\\=1 f^=1 g&=1",
     "0:a 15:+= 1:1 0:b 15:-= 1:1 0:c 15:*= 1:1 0:d 15:/= 1:1 0:e 15:\\= 1:1 "
     "0:f 15:^= 1:1 0:g 15:&= 1:1 12:"},
    {"power and modulo", "a**b%c%=", "0:a 3:** 0:b 3:% 0:c 3:% 9:= 12:"},
    {"comparisons", "< <> <= > >= !=", "3:< 3:<> 3:<= 3:> 3:>= 3:<> 12:"},
    {"bang before string", "PRINT !\"hi\"", "0:PRINT 2:hi 12:"},
    {"lone bang", "!x", "3:! 0:x 12:"},
    {"dot between words", "p.x", "0:p 3:. 0:x 12:"},
    {"dot digits after word", "p.5", "0:p 1:.5 12:"},
    {"hex is not a literal", "&H1F", "3:& 0:H1F 12:"},
    {"dollar ends word", "a$b", "0:a$ 0:b 12:"},
    {"punctuation", "(){},;:#", "4:( 5:) 13:{ 14:} 6:, 7:; 8:: 17:# 12:"},
    {"stray characters", "?[\x01\xe9", "3:? 3:[ 3:<1> 3:<233> 12:"},
    {"underscore word", "_a1_", "0:_a1_ 12:"},
};

TEST(Tokenizer, Table) {
  for (const Case& c : kCases) {
    // A failing row does not stop the rows after it, and the name tells which one failed.
    EXPECT_EQ(render(tokenize(c.source)), c.expected) << c.name;
  }
}

TEST(Tokenizer, EmbeddedNulBytesAreOperators) {
  // The explicit length keeps all three bytes; without it the constructor would stop at the NUL
  // and leave only "a".
  std::string src("a\0b", 3);
  EXPECT_EQ(render(tokenize(src)), "0:a 3:<0> 0:b 12:");
}

// Every token knows where it starts: line (0-based) and byte column (1-based).
// A line end belongs to the line it ends; a string or comment spanning lines
// moves the tokens after it down.
TEST(Tokenizer, TokensKnowTheirLineAndColumn) {
  std::string src = "x = \"a\nb\" : y\r\n  /' one\ntwo '/ z\n\tlabel: 5 ' note\nend";
  std::string where;
  for (const Token& t : tokenize(src))
    where += std::string(t.text) + "@" + std::to_string(t.line) + ":" + std::to_string(t.column) + " ";
  // The closing token has an empty text and sits just past the last byte, hence the bare @5:4.
  EXPECT_EQ(where,
            "x@0:1 =@0:3 a\nb@0:5 :@1:4 y@1:6 \\n@1:8 \\n@2:9 z@3:8 \\n@3:9 "
            "label:@4:2 5@4:9 \\n@4:17 end@5:1 @5:4 ");
}

// A column past what a token holds (a line of 16 MiB) reads as the largest
// one rather than wrapping round to a small, wrong column.
TEST(Tokenizer, ColumnsOfHugeLinesSaturate) {
  // These spaces put x at column kMaxColumn + 11, beyond the limit.
  std::string src(Token::kMaxColumn + 10, ' ');
  src += "x\ny";
  TokenList tokens = tokenize(src);
  // The tokens are x, the line end, y and the closing one; the indexing below relies on them being
  // there.
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0].text, "x");
  EXPECT_EQ(tokens[0].column, Token::kMaxColumn);
  EXPECT_EQ(tokens[0].kind, TokenKind::Identifier);
  // Counting restarts after the line end, so y has its exact column again.
  EXPECT_EQ(tokens[2].column, 1u);
  EXPECT_EQ(tokens[2].line, 1u);
}

// Decoded string texts belong to the list and go with it when it moves; the
// other texts view the source.
TEST(Tokenizer, DecodedTextsMoveWithTheList) {
  std::string src = "a$ = \"q\\tx\" + \"say \"\"hi\"\"\" + \"plain\"";
  TokenList moved = tokenize(src);
  // Rendering after the move shows that the decoded texts can still be read through the new list.
  TokenList tokens = std::move(moved);
  EXPECT_EQ(render(tokens), "0:a$ 9:= 2:q<9>x 3:+ 2:say \"hi\" 3:+ 2:plain 12:");
  // Token 6 is "plain", which has nothing to decode, so its text must lie inside the buffer of
  // src.
  EXPECT_GE(tokens[6].text.data(), src.data());
  EXPECT_LT(tokens[6].text.data(), src.data() + src.size());
}

}  // namespace
}  // namespace tarvik
