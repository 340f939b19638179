// Expression parser: precedence, operator forms, literals, names and failures.
#include <gtest/gtest.h>

#include "parser_test_support.h"

namespace tarvik {
namespace {

using testing::render;

// What one parse leaves behind. Messages and error count are kept apart because they can differ:
// "a." before a line end prints a message but counts 0 errors.
struct ExprResult {
  std::string tree;
  std::string output;
  int64_t errors;
  std::string nextToken;  // text of the first token not taken
};

// The whole text is tokenized, but parseExpression runs once, so whatever follows the first
// expression stays untaken and peek() shows where it stopped. The token text is copied into a
// string because the token list ends with this function.
ExprResult parseText(std::string_view source) {
  TokenList tokens = tokenize(source);
  RecordingConsole console;
  ParsedProgram out;
  Parser p(tokens, console, out);
  ExprPtr tree = parseExpression(p);
  return {render(tree.get()), console.output, out.syntaxErrors, std::string(p.peek().text)};
}

// The tree is written with the operator first and in parentheses, call or index arguments in
// square brackets, and "_" where an operand is missing.
struct TreeCase {
  const char* source;
  const char* tree;
};

class ExpressionTree : public ::testing::TestWithParam<TreeCase> {};

// Every case here must parse without a message; sources that fail belong in ReportsFailures, which
// also compares the output and the error count.
TEST_P(ExpressionTree, BuildsTree) {
  ExprResult r = parseText(GetParam().source);
  EXPECT_EQ(r.tree, GetParam().tree) << GetParam().source;
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.errors, 0);
}

// Grouping can be checked by value: "2 ^ 3 ^ 2" groups from the right and means 512, while "10 - 3
// - 2" groups from the left and means 5. "-2 ^ 2" means -4, because the power is taken before the
// minus, and the minus becomes a subtraction from 0. Rational literals are reduced, so "6/8r"
// reads 3/4r. In "pts(2).X" the index moves behind the field name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpressionTree,
    ::testing::Values(
        // precedence and grouping
        TreeCase{"1 + 2 * 3 ^ 2", "(+ 1 (* 2 (^ 3 2)))"},
        TreeCase{"2 ^ 3 ^ 2", "(^ 2 (^ 3 2))"},
        TreeCase{"-2 ^ 2", "(- 0 (^ 2 2))"},
        TreeCase{"2 ^ -1", "(^ 2 (- 0 1))"},
        TreeCase{"- - 5", "(- 0 (- 0 5))"},
        TreeCase{"+5", "5"},
        TreeCase{"-a * b", "(* (- 0 a) b)"},
        TreeCase{"10 - 3 - 2", "(- (- 10 3) 2)"},
        TreeCase{"a & b + c", "(& a (+ b c))"},
        TreeCase{"a & b = c & d", "(= (& a b) (& c d))"},
        TreeCase{"(1 + 2) * 3", "(* (+ 1 2) 3)"},
        TreeCase{"NOT a = b", "(not (= a b))"},
        TreeCase{"NOT NOT a", "(not (not a))"},
        TreeCase{"a AND NOT b OR c", "(or (and a (not b)) c)"},
        TreeCase{"a OR b XOR c AND d", "(or a (xor b (and c d)))"},
        TreeCase{"a or b or c", "(or (or a b) c)"},
        // operator spellings
        TreeCase{"a == b", "(= a b)"},
        TreeCase{"a <> b", "(<> a b)"},
        TreeCase{"a != b", "(<> a b)"},
        TreeCase{"a <= b", "(<= a b)"},
        TreeCase{"a >= b", "(>= a b)"},
        TreeCase{"7 % 2", "(mod 7 2)"},
        TreeCase{"7 MOD 2", "(mod 7 2)"},
        TreeCase{"7 mod 2", "(mod 7 2)"},
        TreeCase{"7 DIV 2", "(\\ 7 2)"},
        TreeCase{"7 \\ 2", "(\\ 7 2)"},
        TreeCase{"2 ** 3", "(^ 2 3)"},
        TreeCase{"8 / 2 * 3", "(* (/ 8 2) 3)"},
        // literals
        TreeCase{"3/4r", "3/4r"},
        TreeCase{"6/8r", "3/4r"},
        TreeCase{"0.5r", "1/2r"},
        TreeCase{"5R", "5/1r"},
        TreeCase{"0.0r", "0/1r"},
        TreeCase{"2i", "2i"},
        TreeCase{"2J", "2i"},
        TreeCase{"1e3", "1000"},
        TreeCase{".5", "0.5"},
        TreeCase{"\"hi\"", "\"hi\""},
        TreeCase{"TRUE", "#t"},
        TreeCase{"false", "#f"},
        TreeCase{"PI", "PI"},
        // names, calls, fields
        TreeCase{"LEN(a())", "len[\"a\"]"},
        TreeCase{"LEFT$(s$, 2)", "left$[s$,2]"},
        TreeCase{"EOF(#1)", "eof[1]"},
        TreeCase{"f()", "f[]"},
        TreeCase{"Pt.X", "Pt.X"},
        TreeCase{"pts(2).X", "pts.x[2]"},
        TreeCase{"m(i, j + 1)", "m[i,(+ j 1)]"},
        TreeCase{"in + using", "(+ in using)"}));

// Comparisons do not chain: "a < b < c" yields (< a b) and leaves the second "<" to the caller.
// Words such as THEN and TO are left in the same way, so the statement around the expression can
// read them.
TEST(ExpressionParser, StopsWhereTheExpressionEnds) {
  struct Case {
    const char* source;
    const char* tree;
    const char* next;
  } cases[] = {
      {"a < b < c", "(< a b)", "<"},
      {"a = b = c", "(= a b)", "="},
      {"1 + 2 THEN x", "(+ 1 2)", "THEN"},
      {"i TO 10", "i", "TO"},
      {"x : y", "x", ":"},
  };
  for (const Case& c : cases) {
    ExprResult r = parseText(c.source);
    EXPECT_EQ(r.tree, c.tree) << c.source;
    EXPECT_EQ(r.nextToken, c.next) << c.source;
  }
}

TEST(ExpressionParser, ReportsFailures) {
  struct Case {
    const char* source;
    const char* tree;
    const char* output;
    int64_t errors;
    // The text of a line-end token is two characters, a backslash and an n, hence the doubled
    // backslash in the cases. At the end of the input the text is empty.
    const char* next;
  } cases[] = {
      // A missing ")" costs the token in its place, even a line end.
      {"(1 + 2\nx", "(+ 1 2)", "Expected token:  5 (got '\\n')\n", 1, "x"},
      {"(1 + 2", "(+ 1 2)", "Expected token:  5 (got '')\n", 1, ""},
      {"1 + )", "(+ 1 _)", "Unexpected token in expression: ')'\n", 1, ""},
      {"*", "_", "Unexpected token in expression: '*'\n", 1, ""},
      {"", "_", "Unexpected token in expression: ''\n", 1, ""},
      // A field dot without a field name: reported but not counted.
      {"a.\n", "_", "Expected field name after '.'\n", 0, "\\n"},
      {"a(1). 5", "a[1]", "Expected field name after array element\n", 0, "5"},
      // A 17th argument is not parsed: the closing ")" is reported there.
      {"f(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17)",
       "f[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16]", "Expected token:  5 (got '17')\n", 1, ")"},
  };
  // In "1 + )" and "*" the unexpected token is reported and also taken, so next is empty and the
  // same token is not met again.
  for (const Case& c : cases) {
    ExprResult r = parseText(c.source);
    EXPECT_EQ(r.tree, c.tree) << c.source;
    EXPECT_EQ(r.output, c.output) << c.source;
    EXPECT_EQ(r.errors, c.errors) << c.source;
    EXPECT_EQ(r.nextToken, c.next) << c.source;
  }
}

TEST(ExpressionParser, UnaryMinusAndNotShapes) {
  TokenList tokens = tokenize("-x");
  RecordingConsole console;
  ParsedProgram out;
  Parser p(tokens, console, out);
  ExprPtr minus = parseExpression(p);
  ASSERT_EQ(minus->kind, ExprKind::Operator);
  EXPECT_EQ(minus->op, OpCode::Sub);
  // ASSERT ends the test here if there is no left operand; EXPECT would go on and read through a
  // null pointer.
  ASSERT_NE(minus->left, nullptr);
  EXPECT_EQ(minus->left->kind, ExprKind::Number);
  EXPECT_EQ(minus->left->number, 0);

  // The list that p was given is replaced here, so p must be finished with by now; console and out
  // go on to serve q.
  tokens = tokenize("NOT x");
  Parser q(tokens, console, out);
  ExprPtr negation = parseExpression(q);
  EXPECT_EQ(negation->op, OpCode::Not);
  // Unlike minus, which gets a 0 on its left, NOT keeps its one operand on the right and leaves
  // the left side null.
  EXPECT_EQ(negation->left, nullptr);
  EXPECT_EQ(negation->right->text, "x");
}

// Parentheses, NOT and minus can each nest without limit in a source, so each gets 20000 levels.
// The parser must give up with a single message rather than one per level, and no part of the tree
// is kept.
TEST(ExpressionParser, DeepNestingIsReportedNotFatal) {
  const int n = 20000;
  std::string parens = std::string(n, '(') + "1" + std::string(n, ')');
  std::string nots, minuses;
  for (int i = 0; i < n; ++i) {
    nots += "NOT ";
    minuses += "- ";
  }
  for (const std::string& source : {parens, nots + "x", minuses + "x"}) {
    ExprResult r = parseText(source);
    EXPECT_EQ(r.output, "Expression too deeply nested\n");
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(r.tree, "_");
  }
  // Nesting well inside the limit is fine.
  ExprResult ok = parseText(std::string(200, '(') + "1" + std::string(200, ')'));
  EXPECT_EQ(ok.tree, "1");
  EXPECT_EQ(ok.errors, 0);
}

// Nothing is nested in this source, but a chain of "+" groups from the left, so 10000 of them
// would make a tree 10000 levels deep. Such a chain therefore has a limit and a message of its
// own.
TEST(ExpressionParser, OverlongOperatorChainIsReported) {
  std::string sum = "1";
  for (int i = 0; i < 10000; ++i) sum += "+1";
  ExprResult r = parseText(sum);
  EXPECT_EQ(r.output, "Expression too long\n");
  EXPECT_EQ(r.errors, 1);
}

}  // namespace
}  // namespace tarvik
