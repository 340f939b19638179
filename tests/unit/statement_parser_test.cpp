// Statement forms: the records they build and the messages of failing forms.
#include <gtest/gtest.h>

#include "parser_test_support.h"

namespace tarvik {
namespace {

using testing::as;
using testing::parseSource;
using testing::render;

// ---------------------------------------------------------------- failures

struct FailureCase {
  // Script text handed to the parser as it stands; several cases need more than one line to show
  // what happens after the failure.
  const char* source;
  const char* output;  // every console line the parse prints
  // Counted apart from the printed lines: one failure often prints two lines, its own message and
  // the "near" line, but counts once.
  int64_t errors;
};

// Each FailureCase runs as a test of its own, so one wrong message does not hide the others.
class FailingStatement : public ::testing::TestWithParam<FailureCase> {};

// The whole output is compared, so a surplus line fails as surely as a missing one. The word after
// "near" is the one that begins the statement, in the spelling of the source, and not the token
// where parsing stopped: gosub "x" reports 'gosub'.
TEST_P(FailingStatement, PrintsItsMessages) {
  auto r = parseSource(GetParam().source);
  EXPECT_EQ(r->output(), GetParam().output) << GetParam().source;
  EXPECT_EQ(r->errors(), GetParam().errors) << GetParam().source;
}

// A failed statement leaves no record behind. In "FOR i = 1 5" the FOR is dropped, so the NEXT on
// the following line finds no partner and counts as a second error.
INSTANTIATE_TEST_SUITE_P(
    ControlForms, FailingStatement,
    ::testing::Values(
        FailureCase{"LINE x", "Expected INPUT after LINE\nSyntax error near: 'LINE'\n", 1},
        FailureCase{"INPUT \"p\" a", "Expected ; or , after INPUT prompt\nSyntax error near: 'INPUT'\n", 1},
        FailureCase{"INPUT #1, 5", "Expected variable in INPUT #\nSyntax error near: 'INPUT'\n", 1},
        FailureCase{"LINE INPUT 5", "Expected string variable in LINE INPUT\nSyntax error near: 'LINE'\n", 1},
        FailureCase{"input", "Expected variable in INPUT\nSyntax error near: 'input'\n", 1},
        FailureCase{"GOTO", "Expected label or line number after GOTO\nSyntax error near: 'GOTO'\n", 1},
        FailureCase{"gosub \"x\"", "Expected label or line number after GOSUB\nSyntax error near: 'gosub'\n", 1},
        FailureCase{"IF a PRINT", "Expected THEN after IF\nSyntax error near: 'IF'\n", 1},
        FailureCase{"ELSEIF a", "Expected THEN after ELSEIF\nSyntax error near: 'ELSEIF'\n", 1},
        FailureCase{"CASE IS 3", "Expected relational operator after CASE IS\nSyntax error near: 'CASE'\n", 1},
        FailureCase{"FOR 5", "Expected variable after FOR\nSyntax error near: 'FOR'\n", 1},
        FailureCase{"FOR x IN 5", "Expected array name after IN\nSyntax error near: 'FOR'\n", 1},
        FailureCase{"FOR i = 1 5\nNEXT", "Expected TO\nSyntax error near: 'FOR'\nNEXT without FOR\n", 2},
        FailureCase{"OPEN \"f\" AS 1", "Expected FOR in OPEN statement\nSyntax error near: 'OPEN'\n", 1},
        FailureCase{"OPEN \"f\" FOR READ AS 1",
                    "Expected INPUT, OUTPUT or APPEND after FOR\nSyntax error near: 'OPEN'\n", 1},
        FailureCase{"OPEN \"f\" FOR INPUT 1", "Expected AS in OPEN statement\nSyntax error near: 'OPEN'\n", 1},
        FailureCase{"NAME \"a\" TO \"b\"", "Expected AS in NAME statement\nSyntax error near: 'NAME'\n", 1},
        FailureCase{"MAT PRINT 5", "Expected matrix/array name after MAT PRINT\nSyntax error near: 'MAT'\n", 1},
        // Forms that fail without a message of their own.
        FailureCase{"EXIT", "Syntax error near: 'EXIT'\n", 1},
        FailureCase{"MAT x", "Syntax error near: 'MAT'\n", 1},
        FailureCase{"SELECT x", "Syntax error near: 'SELECT'\n", 1},
        FailureCase{"THEN 5", "Syntax error near: 'THEN'\n", 1},
        // Punctuation read with expect: counted there, the statement is kept.
        FailureCase{"PRINT (1 + 2\nPRINT 3", "Expected token:  5 (got '\\n')\n", 1},
        FailureCase{"LOCATE 1; 2", "Expected token:  6 (got ';')\n", 1},
        FailureCase{"PRINT #1 a", "Expected token:  6 (got 'a')\n", 1}));

// When a TYPE or SUB header or field fails, the parser does not skip to the end of the block. The
// closing line is then read as ordinary statements, and its second word tries to begin a new
// definition, which gives the second pair of messages. Type names are reported in lower case, as
// with P and p, while procedure names keep their spelling.
INSTANTIATE_TEST_SUITE_P(
    DeclarationForms, FailingStatement,
    ::testing::Values(
        FailureCase{"TYPE\n", "Expected type name after TYPE\nSyntax error near: 'TYPE'\n", 1},
        FailureCase{"TYPE p\n x", "Unterminated TYPE block: p\nSyntax error near: 'TYPE'\n", 1},
        FailureCase{"TYPE P\n 5\nEND TYPE",
                    "Expected field name in TYPE p\nSyntax error near: 'TYPE'\n"
                    "Expected type name after TYPE\nSyntax error near: 'TYPE'\n", 2},
        FailureCase{"SUB 5", "Expected procedure name after SUB\nSyntax error near: 'SUB'\n", 1},
        FailureCase{"function\n", "Expected procedure name after FUNCTION\nSyntax error near: 'function'\n", 1},
        FailureCase{"SUB Go(a, 5)\nEND SUB",
                    "Expected parameter name in Go\nSyntax error near: 'SUB'\n"
                    "Expected procedure name after SUB\nSyntax error near: 'SUB'\n", 2},
        FailureCase{"SUB Go\nPRINT", "Unterminated SUB: Go\nSyntax error near: 'SUB'\n", 1},
        FailureCase{"LOCAL 5", "Expected variable name after LOCAL\nSyntax error near: 'LOCAL'\n", 1},
        FailureCase{"READ 5", "Expected variable in READ\nSyntax error near: 'READ'\n", 1},
        FailureCase{"READ r. 5", "Expected field name after '.' in READ\nSyntax error near: 'READ'\n", 1},
        FailureCase{"DIM 5", "Expected array name after DIM\nSyntax error near: 'DIM'\n", 1},
        FailureCase{"DIM a(5) AS integer", "Unknown TYPE in DIM: integer\nSyntax error near: 'DIM'\n", 1},
        FailureCase{"DIM m(2, 2) = {1}",
                    "Initializer list {...} only supported for 1D arrays\nSyntax error near: 'DIM'\n", 1},
        FailureCase{"DIM a(3) = 5", "Expected '{' after '=' in DIM\nSyntax error near: 'DIM'\n", 1},
        FailureCase{"REDIM PRESERVE 5", "Expected array name after REDIM\nSyntax error near: 'REDIM'\n", 1},
        FailureCase{"ERASE a, 5", "Expected array name after ERASE\nSyntax error near: 'ERASE'\n", 1},
        FailureCase{"SWAP 1, 2", "Expected first variable/array in SWAP\nSyntax error near: 'SWAP'\n", 1},
        FailureCase{"SWAP a b", "Expected comma in SWAP\nSyntax error near: 'SWAP'\n", 1},
        FailureCase{"SWAP a, 2", "Expected second variable/array in SWAP\nSyntax error near: 'SWAP'\n", 1},
        FailureCase{"INC 5", "Expected variable after INC/DEC\nSyntax error near: 'INC'\n", 1},
        FailureCase{"PUSH 5, 1", "Expected array name\nSyntax error near: 'PUSH'\n", 1},
        FailureCase{"SPLIT s, \",\", 5", "Expected destination string array in SPLIT\nSyntax error near: 'SPLIT'\n", 1},
        FailureCase{"dset 5", "Expected dictionary name after DSET\nSyntax error near: 'dset'\n", 1},
        FailureCase{"KEYREMOVE 5", "Expected dictionary name after DDEL\nSyntax error near: 'KEYREMOVE'\n", 1},
        FailureCase{"DKEYS d, 5", "Expected destination string array in DKEYS\nSyntax error near: 'DKEYS'\n", 1},
        FailureCase{"left$(5) = 1", "Expected string variable in LEFT$ assignment\nSyntax error near: 'left$'\n", 1},
        FailureCase{"RIGHT$(s$, 1) 5", "Expected '=' after RIGHT$(...)\nSyntax error near: 'RIGHT$'\n", 1},
        FailureCase{"LET 5", "Expected variable after LET\nSyntax error near: 'LET'\n", 1},
        FailureCase{"pi = 3", "Cannot use reserved word as variable: pi\nSyntax error near: 'pi'\n", 1},
        FailureCase{"LET Print = 3", "Cannot use reserved word as variable: Print\nSyntax error near: 'LET'\n", 1},
        FailureCase{"a(1). = 2", "Expected field name after array element\nSyntax error near: 'a'\n", 1},
        FailureCase{"p. = 2", "Expected field name after 'p.'\nSyntax error near: 'p'\n", 1},
        FailureCase{"a(1) 2", "Expected = in assignment\nSyntax error near: 'a'\n", 1},
        FailureCase{"CALL 5", "Expected SUB name\nSyntax error near: 'CALL'\n", 1},
        FailureCase{"DATA\nPRINT", "Unexpected token in expression: '\\n'\n", 1}));

// Limits the records leave open: reported as clear syntax errors.
TEST(StatementParser, RejectsOversizedLists) {
  // The names run from a0 to a16, which makes 17 arrays, one above the limit.
  std::string dim = "DIM a0(1)";
  for (int i = 1; i < 17; ++i) dim += ", a" + std::to_string(i) + "(1)";
  // The values 0 to 128 are 129 in number, one too many. The array itself has room for them, so
  // only the length of the list can be the cause.
  std::string init = "DIM v(200) = {0";
  for (int i = 1; i < 129; ++i) init += "," + std::to_string(i);
  init += "}";
  // Again 17 names, a0 to a16, against a limit of 16.
  std::string erase = "ERASE a0";
  for (int i = 1; i < 17; ++i) erase += ", a" + std::to_string(i);
  struct Case {
    std::string source;
    std::string output;
  } cases[] = {
      {dim, "Too many arrays in one DIM statement (at most 16)\nSyntax error near: 'DIM'\n"},
      {init, "Too many initial values in DIM (at most 128)\nSyntax error near: 'DIM'\n"},
      {erase, "Too many names in one ERASE statement (at most 16)\nSyntax error near: 'ERASE'\n"},
  };
  for (const Case& c : cases) {
    auto r = parseSource(c.source);
    EXPECT_EQ(r->output(), c.output);
    EXPECT_EQ(r->errors(), 1);
  }
  // Exactly at the limits everything is accepted.
  auto ok = parseSource(dim.substr(0, dim.rfind(',')));
  // Cutting the text at its last comma removes a16(1) and leaves the 16 arrays a0 to a15.
  EXPECT_EQ(as<DimStmt>(ok->stmts()[0]).decls.size(), 16u);
  EXPECT_EQ(ok->errors(), 0);
}

// ---------------------------------------------------------------- output and input

TEST(StatementParser, KeywordsMatchInAnyCase) {
  auto r = parseSource("print 1\nPrint 1\nPRINT 1");
  ASSERT_EQ(r->stmts().size(), 3u);
  for (const auto& s : r->stmts()) EXPECT_EQ(s->kind, StmtKind::Print);
}

// An empty place between two commas adds no item, so "a, , b" gives two. TAB, SPC and COLOR are
// special only with parentheses and are otherwise plain variables; SPACE(3) is read the same way
// as SPC(3).
TEST(StatementParser, PrintItemsAndSeparators) {
  struct Case {
    const char* source;
    const char* items;  // each item rendered, followed by its separator ("", ";" or ",")
    // Kept apart from the items, because "PRINT ;" has a trailing separator and no item to attach
    // it to.
    bool endsWithSeparator;
  } cases[] = {
      {"PRINT", "", false},
      {"PRINT ;", "", true},
      {"PRINT a; b,", "a; b,", true},
      {"PRINT a, , b", "a, b", false},
      {"PRINT a b", "a", false},
      {"PRINT TAB(5); x", "tab:5; x", false},
      {"PRINT TAB (5)", "tab:5", false},
      {"PRINT SPC(2); SPACE(3)", "spc:2; spc:3", false},
      {"PRINT COLOR(14, 1); \"x\"", "color:14/1; \"x\"", false},
      {"PRINT tab, spc", "tab, spc", false},
  };
  for (const auto& c : cases) {
    auto r = parseSource(c.source);
    // More than one statement is allowed here: in "PRINT a b" no separator joins b to the list, so
    // the item list ends after a.
    ASSERT_GE(r->stmts().size(), 1u) << c.source;
    const auto& print = as<PrintStmt>(r->stmts()[0]);
    std::string shown;
    for (const PrintItem& item : print.items) {
      if (!shown.empty()) shown += " ";
      if (item.isTab) shown += "tab:";
      if (item.isSpc) shown += "spc:";
      if (item.isColor) shown += "color:";
      shown += render(item.value.get());
      if (item.background) shown += "/" + render(item.background.get());
      // Separator codes are 1 for a semicolon and 2 for a comma; another value means that nothing
      // followed the item.
      shown += item.separator == 1 ? ";" : item.separator == 2 ? "," : "";
    }
    EXPECT_EQ(shown, c.items) << c.source;
    EXPECT_EQ(print.endsWithSeparator, c.endsWithSeparator) << c.source;
    EXPECT_EQ(r->errors(), 0) << c.source;
  }
}

// The channel and the USING format are held outside the item list, so only the variable a counts
// as an item.
TEST(StatementParser, PrintChannelUsingAndItemLimit) {
  auto r = parseSource("PRINT #1, USING \"##.#\"; a");
  const auto& print = as<PrintStmt>(r->stmts()[0]);
  EXPECT_EQ(render(print.channel.get()), "1");
  EXPECT_EQ(render(print.usingFormat.get()), "\"##.#\"");
  EXPECT_EQ(print.items.size(), 1u);

  // One x and 64 more make 65 items, one above what a single record takes.
  std::string many = "PRINT x";
  for (int i = 0; i < 64; ++i) many += "; x";
  auto limited = parseSource(many);
  EXPECT_EQ(as<PrintStmt>(limited->stmts()[0]).items.size(), 64u);
  // The 65th item starts a statement of its own.
  EXPECT_EQ(limited->stmts().size(), 2u);
}

// The token read in place of the closing parenthesis is the line end itself. The second PRINT must
// still be recognised as a new statement, and the expression read so far must survive.
TEST(StatementParser, MissingParenthesisAtLineEndConsumesTheLineEnd) {
  auto r = parseSource("PRINT (1 + 2\nPRINT 3");
  ASSERT_EQ(r->stmts().size(), 2u);
  EXPECT_EQ(render(as<PrintStmt>(r->stmts()[0]).items[0].value.get()), "(+ 1 2)");
}

// A semicolon after the prompt keeps the question mark and a comma removes it. Reading from a
// channel shows none either. A semicolon directly after INPUT sets noNewline instead.
TEST(StatementParser, InputForms) {
  struct Case {
    const char* source;
    const char* prompt;
    const char* names;
    bool question, noNewline, line, channel;
  } cases[] = {
      {"INPUT \"Name\"; n$", "Name", "n$", true, false, false, false},
      {"INPUT \"Name\", n$", "Name", "n$", false, false, false, false},
      {"INPUT a, b", "", "a b", true, false, false, false},
      {"INPUT #1, a", "", "a", false, false, false, true},
      {"INPUT ; a", "", "a", true, true, false, false},
      {"LINE INPUT \"x\"; s$", "x", "s$", true, false, true, false},
      {"LINE INPUT s$, t$", "", "s$", true, false, true, false},
  };
  for (const auto& c : cases) {
    auto r = parseSource(c.source);
    // LINE INPUT takes a single variable, so "s$, t$" leaves text behind after the record; only
    // the first statement is examined.
    ASSERT_GE(r->stmts().size(), 1u) << c.source;
    const auto& input = as<InputStmt>(r->stmts()[0]);
    std::string names;
    for (const auto& n : input.names) names += (names.empty() ? "" : " ") + n.name;
    EXPECT_EQ(input.prompt, c.prompt) << c.source;
    EXPECT_EQ(names, c.names) << c.source;
    EXPECT_EQ(input.showQuestionMark, c.question) << c.source;
    EXPECT_EQ(input.noNewline, c.noNewline) << c.source;
    EXPECT_EQ(input.isLineInput, c.line) << c.source;
    EXPECT_EQ(input.channel != nullptr, c.channel) << c.source;
  }
}

// ---------------------------------------------------------------- conditionals

TEST(StatementParser, OneLineIfTargetsAndLists) {
  // After THEN or ELSE a number or an unknown name is a jump target, while other text is a list of
  // statements. The seven lines cover both on either side, plus the block form.
  auto r = parseSource(
      "IF a THEN 100\n"
      "IF a THEN done\n"
      "IF a THEN x = 1 : PRINT x ELSE PRINT 2\n"
      "IF a THEN lbl ELSE 20\n"
      "IF a THEN PRINT 1 ELSE other\n"
      "IF a THEN\n"
      "IF a THEN RETURN ELSE PRINT\n");
  ASSERT_EQ(r->stmts().size(), 8u);  // the last PRINT stands on its own
  const auto& lineNumber = as<IfStmt>(r->stmts()[0]);
  // A jump after THEN is stored as a label, and the statement list stays null; the two are
  // alternatives.
  EXPECT_EQ(lineNumber.thenLabel, "100");
  EXPECT_EQ(lineNumber.thenList, nullptr);

  EXPECT_EQ(as<IfStmt>(r->stmts()[1]).thenLabel, "done");

  const auto& lists = as<IfStmt>(r->stmts()[2]);
  ASSERT_NE(lists.thenList, nullptr);
  // The colon continues the THEN list rather than ending the IF, so both x = 1 and PRINT x belong
  // to it.
  EXPECT_EQ(lists.thenList->statements.size(), 2u);
  ASSERT_NE(lists.elsePart, nullptr);
  // The else part has one pointer for two kinds of record: StmtList for statements and Goto for a
  // label. The kind must be asserted before the static_cast, which does no check of its own.
  ASSERT_EQ(lists.elsePart->kind, StmtKind::StmtList);
  EXPECT_EQ(static_cast<const StmtListStmt&>(*lists.elsePart).statements.size(), 1u);

  const auto& labelElseLine = as<IfStmt>(r->stmts()[3]);
  EXPECT_EQ(labelElseLine.thenLabel, "lbl");
  ASSERT_EQ(labelElseLine.elsePart->kind, StmtKind::Goto);
  EXPECT_EQ(static_cast<const GotoStmt&>(*labelElseLine.elsePart).label, "20");

  const auto& elseLabel = as<IfStmt>(r->stmts()[4]);
  ASSERT_EQ(elseLabel.elsePart->kind, StmtKind::Goto);
  EXPECT_EQ(static_cast<const GotoStmt&>(*elseLabel.elsePart).label, "other");

  // With nothing after THEN, the IF opens a block that continues on later lines.
  EXPECT_TRUE(as<IfStmt>(r->stmts()[5]).isBlock());

  // After RETURN the word ELSE is read as the operand.
  const auto& returnElse = as<IfStmt>(r->stmts()[6]);
  EXPECT_EQ(returnElse.elsePart, nullptr);
  // Since ELSE is taken as the value to return, the IF has no else part, and the PRINT behind it
  // becomes the eighth statement.
  EXPECT_EQ(render(as<ArgStmt>(returnElse.thenList->statements[0]).arg.get()), "ELSE");
}

// The parser decides in one pass, with what it has seen so far. The same line gives a jump before
// SUB later and a call after it. The label at the end has the same name but changes neither
// result, and it adds no statement.
TEST(StatementParser, NameAfterThenIsACallOnlyForAKnownProcedure) {
  auto r = parseSource("IF a THEN later\nSUB later\nEND SUB\nIF a THEN later\nlater:");
  ASSERT_EQ(r->stmts().size(), 3u);
  EXPECT_EQ(as<IfStmt>(r->stmts()[0]).thenLabel, "later");
  const auto& call = as<IfStmt>(r->stmts()[2]);
  ASSERT_NE(call.thenList, nullptr);
  EXPECT_EQ(call.thenList->statements[0]->kind, StmtKind::Call);
}

// The list drops the bare FOR and goes on after the next colon, so both PRINT statements remain.
// The FOR prints its own message, but no "near" line follows and the error count stays at 0.
TEST(StatementParser, FailedStatementInOneLineIfIsDroppedUncounted) {
  auto r = parseSource("IF a THEN PRINT 1 : FOR : PRINT 2");
  EXPECT_EQ(r->output(), "Expected variable after FOR\n");
  EXPECT_EQ(r->errors(), 0);
  const auto& ifStmt = as<IfStmt>(r->stmts()[0]);
  EXPECT_EQ(ifStmt.thenList->statements.size(), 2u);
}

// The form is 0 for a single value, 1 for a range with TO and 2 for a comparison after IS. CASE
// ELSE is marked by a flag and has no items.
TEST(StatementParser, CaseItems) {
  auto r = parseSource("CASE 1, 2 TO 5, IS >= 10\nCASE IS = 3\nCASE ELSE");
  const auto& items = as<CaseStmt>(r->stmts()[0]).items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].form, 0);
  EXPECT_EQ(items[1].form, 1);
  EXPECT_EQ(render(items[1].high.get()), "5");
  EXPECT_EQ(items[2].form, 2);
  EXPECT_EQ(items[2].relOp, ">=");
  EXPECT_EQ(as<CaseStmt>(r->stmts()[1]).items[0].relOp, "=");
  EXPECT_TRUE(as<CaseStmt>(r->stmts()[2]).isElse);
  EXPECT_TRUE(as<CaseStmt>(r->stmts()[2]).items.empty());
}

// ---------------------------------------------------------------- loops, files, commands

TEST(StatementParser, LoopForms) {
  auto r = parseSource(
      "FOR i = 10 TO 1\nFOR x IN arr()\nFOR y IN arr\nNEXT\nNEXT i\n"
      "DO\nDO WHILE a\nDO UNTIL b\nLOOP\nLOOP WHILE c\nLOOP UNTIL d\n"
      "EXIT FOR\nEXIT FUNCTION\nBREAK 2\nCYCLE\n");
  const auto& stmts = r->stmts();
  const auto& counting = as<ForStmt>(stmts[0]);
  EXPECT_EQ(counting.variable.name, "i");
  // A missing STEP is filled in as 1 regardless of the bounds, even for 10 TO 1; the parser does
  // not choose a direction.
  EXPECT_EQ(render(counting.step.get()), "1");
  // Empty parentheses after the array name are optional and leave no trace in the record.
  EXPECT_EQ(as<ForInStmt>(stmts[1]).array.name, "arr");
  EXPECT_EQ(as<ForInStmt>(stmts[2]).array.name, "arr");
  EXPECT_EQ(stmts[3]->kind, StmtKind::Next);
  EXPECT_EQ(stmts[4]->kind, StmtKind::Next);
  // The condition form is 0 for none, 1 for WHILE and 2 for UNTIL, with the same codes for DO and
  // LOOP.
  EXPECT_EQ(as<DoStmt>(stmts[5]).condForm, 0);
  EXPECT_EQ(as<DoStmt>(stmts[6]).condForm, 1);
  EXPECT_EQ(as<DoStmt>(stmts[7]).condForm, 2);
  EXPECT_EQ(as<LoopStmt>(stmts[8]).condForm, 0);
  EXPECT_EQ(render(as<LoopStmt>(stmts[9]).condition.get()), "c");
  EXPECT_EQ(as<LoopStmt>(stmts[10]).condForm, 2);
  // EXIT FOR and BREAK share one record type. EXIT FOR leaves the level count null, while BREAK 2
  // carries an expression.
  EXPECT_EQ(stmts[11]->kind, StmtKind::Break);
  EXPECT_EQ(as<LevelStmt>(stmts[11]).levels, nullptr);
  EXPECT_TRUE(as<ExitProcStmt>(stmts[12]).isFunction);
  EXPECT_EQ(render(as<LevelStmt>(stmts[13]).levels.get()), "2");
  EXPECT_EQ(stmts[14]->kind, StmtKind::Continue);
  // Three loops are opened and two NEXT lines follow, so one FOR is still open at the end of the
  // source and is reported once.
  EXPECT_EQ(r->output(), "FOR without NEXT\n");
}

// Several spellings share one record: AT gives the same kind as LOCATE, BELL gives Beep and WAIT
// gives Sleep.
TEST(StatementParser, FileAndConsoleCommands) {
  auto r = parseSource(
      "OPEN \"f\" FOR Random AS #2\nCLOSE\nCLOSE #1, #2\nSEEK #1, 10\nKILL \"f\"\n"
      "NAME \"a\" AS \"b\"\nLOCATE (1, 2)\nAT 3, 4\nCOLOR 14\nSOUND 440, 100\n"
      "MAT PRINT m(), 3\nBELL\nCLS : WAIT\nALERT \"x\"\nSYSTEM 3\n");
  const auto& stmts = r->stmts();
  // The indexes below rely on this count. The colon in "CLS : WAIT" makes two statements of one
  // line, which brings 15 lines to 16.
  ASSERT_EQ(stmts.size(), 16u) << r->output();
  // The mode is stored in lower case, however the script writes it.
  EXPECT_EQ(as<OpenStmt>(stmts[0]).mode, "random");
  EXPECT_EQ(render(as<OpenStmt>(stmts[0]).channel.get()), "2");
  // A CLOSE without channels is recorded as an empty list, which keeps it distinct from a CLOSE
  // that names some.
  EXPECT_TRUE(as<CloseStmt>(stmts[1]).channels.empty());
  EXPECT_EQ(as<CloseStmt>(stmts[2]).channels.size(), 2u);
  // TwoArgStmt serves several commands, and op tells them apart: here 0 is SEEK and 1 is KILL.
  EXPECT_EQ(as<TwoArgStmt>(stmts[3]).op, 0);
  EXPECT_EQ(as<TwoArgStmt>(stmts[4]).op, 1);
  EXPECT_EQ(render(as<TwoArgStmt>(stmts[5]).arg2.get()), "\"b\"");
  // The parentheses around (1, 2) enclose the argument list and do not form an expression, so both
  // values arrive separately.
  EXPECT_EQ(render(as<TwoArgStmt>(stmts[6]).arg2.get()), "2");
  EXPECT_EQ(stmts[7]->kind, StmtKind::Locate);
  // An omitted second argument stays null, so that whatever uses the record can tell it from a
  // written 0.
  EXPECT_EQ(as<TwoArgStmt>(stmts[8]).arg2, nullptr);
  EXPECT_EQ(stmts[9]->kind, StmtKind::Sound);
  EXPECT_EQ(as<MatPrintStmt>(stmts[10]).array.name, "m");
  EXPECT_EQ(stmts[11]->kind, StmtKind::Beep);
  EXPECT_EQ(stmts[12]->kind, StmtKind::Cls);
  EXPECT_EQ(stmts[13]->kind, StmtKind::Sleep);
  EXPECT_EQ(as<ArgStmt>(stmts[13]).arg, nullptr);
  EXPECT_EQ(as<ArgStmt>(stmts[14]).arg->kind, ExprKind::String);
  EXPECT_EQ(render(as<ArgStmt>(stmts[15]).arg.get()), "3");
  EXPECT_EQ(r->errors(), 0);
}

// ---------------------------------------------------------------- declarations

TEST(StatementParser, TypeBlockFields) {
  // Fields may be separated by line ends or by a colon, so id after "AS INTEGER:" is the fourth
  // field.
  std::string source = "TYPE Person\n name AS STRING\n nick$\n age AS INTEGER: id\nEND TYPE\n";
  source += "type big\n";
  // The loop writes 33 fields, f0 to f32. A type holds 32, so the last one is not stored.
  for (int i = 0; i < 33; ++i) source += " f" + std::to_string(i) + "\n";
  source += "ENDTYPE";
  auto r = parseSource(source);
  ASSERT_EQ(r->program.types.size(), 2u) << r->output();
  const TypeDef& person = r->program.types[0];
  EXPECT_EQ(person.name, "person");
  ASSERT_EQ(person.fields.size(), 4u);
  // AS STRING adds the $ suffix to the stored name, which makes "name AS STRING" and "name$" the
  // same field. A field such as nick$ is a string by its suffix alone.
  EXPECT_EQ(person.fields[0].name, "name$");
  EXPECT_TRUE(person.fields[0].isString);
  EXPECT_EQ(person.fields[0].defaultText, "");
  EXPECT_TRUE(person.fields[1].isString);
  EXPECT_FALSE(person.fields[2].isString);
  // Default values are kept as text: "0" for a number and an empty text for a string.
  EXPECT_EQ(person.fields[2].defaultText, "0");
  EXPECT_EQ(r->program.types[1].fields.size(), 32u);
  // The lookup ignores letter case and surrounding blanks, and returns the index into
  // program.types.
  EXPECT_EQ(r->program.findType("  PERSON "), 0);
  // Each definition leaves a Nop in the statement list in place of its block.
  ASSERT_EQ(r->stmts().size(), 2u);
  EXPECT_EQ(r->stmts()[0]->kind, StmtKind::Nop);
}

TEST(StatementParser, ProcedureDefinitions) {
  // This builds 17 parameters, a0 to a16. The record keeps 16 of them, and the surplus one raises
  // no error.
  std::string params = "a0";
  for (int i = 1; i < 17; ++i) params += ", a" + std::to_string(i);
  auto r = parseSource(
      "SUB Show(BYREF a, BYVAL b, c AS INTEGER)\n  PRINT a\nEND SUB\n"
      "FUNCTION Twice(x) AS DOUBLE\n  Twice = x * 2\nENDFUNCTION\n"
      "sub many(" + params + ")\nendsub\n");
  ASSERT_EQ(r->program.procs.size(), 3u) << r->output();
  const ProcDef& show = r->program.procs[0];
  // The lower-case name serves the lookup, while displayName keeps the spelling of the source.
  EXPECT_EQ(show.name, "show");
  EXPECT_EQ(show.displayName, "Show");
  ASSERT_EQ(show.params.size(), 3u);
  // Only an explicit BYREF passes by reference; with BYVAL or with nothing written the parameter
  // is passed by value.
  EXPECT_TRUE(show.params[0].byRef);
  EXPECT_FALSE(show.params[1].byRef);
  EXPECT_FALSE(show.params[2].byRef);
  EXPECT_EQ(show.params[2].name.name, "c");
  // The body is held in the procedure and not in the main program, whose list gets one statement
  // for each of the three definitions.
  EXPECT_EQ(show.body.stmts.size(), 1u);
  EXPECT_TRUE(r->program.procs[1].isFunction);
  EXPECT_EQ(r->program.procs[2].params.size(), 16u);
  EXPECT_EQ(r->program.findProc("twice"), 1);
  EXPECT_EQ(r->stmts().size(), 3u);
  EXPECT_EQ(r->errors(), 0);
}

// Inside a FUNCTION the words END SUB are not a closing pair. END is parsed alone and stays in the
// body as an End statement; SUB then tries to begin a definition and fails for lack of a name. The
// function goes on until END FUNCTION.
TEST(StatementParser, EndSubDoesNotCloseAFunction) {
  auto r = parseSource("FUNCTION f\nEND SUB\nEND FUNCTION");
  EXPECT_EQ(r->output(), "Expected procedure name after SUB\n");
  EXPECT_EQ(r->errors(), 1);  // counted silently by the body loop
  ASSERT_EQ(r->program.procs.size(), 1u);
  ASSERT_EQ(r->program.procs[0].body.stmts.size(), 1u);
  EXPECT_EQ(r->program.procs[0].body.stmts[0]->kind, StmtKind::End);
}

// A line number is not accepted inside a procedure body. The whole line fails without a message,
// so only the error count shows it, and the body keeps just PRINT 2.
TEST(StatementParser, FailedBodyLinesAreCountedSilently) {
  auto r = parseSource("SUB s\n10 PRINT 1\nPRINT 2\nEND SUB");
  EXPECT_EQ(r->output(), "");
  EXPECT_EQ(r->errors(), 1);
  EXPECT_EQ(r->program.procs[0].body.stmts.size(), 1u);
}

// A refused inner definition is skipped as far as its own end line. Its END SUB must not close the
// outer procedure, and its lines must not leak into the outer body, which is left with one
// statement.
TEST(StatementParser, DefinitionsDoNotNest) {
  auto r = parseSource(
      "SUB outer\nSUB inner\nPRINT 1\nEND SUB\nTYPE t\nx\nEND TYPE\nPRINT 2\nEND SUB\nPRINT 3");
  EXPECT_EQ(r->output(),
            "SUB definition not allowed inside a SUB or FUNCTION\n"
            "TYPE definition not allowed inside a SUB or FUNCTION\n");
  EXPECT_EQ(r->errors(), 2);
  ASSERT_EQ(r->program.procs.size(), 1u);
  EXPECT_EQ(r->program.procs[0].name, "outer");
  EXPECT_EQ(r->program.procs[0].body.stmts.size(), 1u);
  EXPECT_TRUE(r->program.types.empty());
  // One statement stands for the definition of outer and the other is PRINT 3, which shows that
  // the outer SUB was closed by the last END SUB.
  EXPECT_EQ(r->stmts().size(), 2u);
}

TEST(StatementParser, AssignmentForms) {
  auto r = parseSource(
      "x = 1\nLET y = 2\nx += 3\ns$ &= \"a\"\nn++\nm(1, 2) = 3\np.x = 4\na(1).f = 5\nc(2)--\n"
      "MID$(s$, 2, 1) = \"z\"\nLEFT$(s$, 1) = \"q\"\n");
  const auto& stmts = r->stmts();
  ASSERT_EQ(stmts.size(), 11u) << r->output();
  EXPECT_EQ(as<AssignStmt>(stmts[0]).target.name, "x");
  // An empty compoundOp marks a plain assignment; otherwise it holds the operator as written, such
  // as "+=".
  EXPECT_EQ(as<AssignStmt>(stmts[0]).compoundOp, "");
  EXPECT_EQ(as<AssignStmt>(stmts[1]).target.name, "y");
  EXPECT_EQ(as<AssignStmt>(stmts[2]).compoundOp, "+=");
  EXPECT_EQ(as<AssignStmt>(stmts[3]).compoundOp, "&=");
  EXPECT_FALSE(as<IncDecStmt>(stmts[4]).isDec);
  // The ++ and -- forms share a record with INC and DEC. Their amount is null because the script
  // gives none.
  EXPECT_EQ(as<IncDecStmt>(stmts[4]).amount, nullptr);
  EXPECT_EQ(render(as<AssignStmt>(stmts[5]).index2.get()), "2");
  // A field is part of the target name and not a member of its own. For a(1).f the index is taken
  // out, so the name is "a.f" and index1 holds 1.
  EXPECT_EQ(as<AssignStmt>(stmts[6]).target.name, "p.x");
  EXPECT_EQ(as<AssignStmt>(stmts[7]).target.name, "a.f");
  EXPECT_EQ(render(as<AssignStmt>(stmts[7]).index1.get()), "1");
  EXPECT_TRUE(as<IncDecStmt>(stmts[8]).isDec);
  EXPECT_EQ(render(as<IncDecStmt>(stmts[8]).index1.get()), "2");
  const auto& mid = as<MidAssignStmt>(stmts[9]);
  // Here 2 stands for MID$ and 1 for LEFT$. The target is kept apart from the arguments, so arg2
  // is the length, the third value in the parentheses.
  EXPECT_EQ(mid.which, 2);
  EXPECT_EQ(mid.target.name, "s$");
  EXPECT_EQ(render(mid.arg2.get()), "1");
  EXPECT_EQ(as<MidAssignStmt>(stmts[10]).which, 1);
  EXPECT_EQ(r->errors(), 0);
}

// A bare name, with or without arguments after a blank, is a call even before the SUB is known.
// The form with parentheses needs an earlier definition, and CALL accepts a name not yet defined.
TEST(StatementParser, CallForms) {
  auto r = parseSource(
      "greet\ngreet 1, 2\nCALL later(1)\nSUB greet(a, b)\nEND SUB\ngreet(1, 2)\ngreet()\n"
      "CALL greet\n");
  const auto& stmts = r->stmts();
  ASSERT_EQ(stmts.size(), 7u) << r->output();
  std::vector<size_t> argCounts;
  for (const auto& s : stmts)
    if (s->kind == StmtKind::Call) argCounts.push_back(as<CallStmt>(s).args.size());
  // The seven statements hold six calls; the missing one is the Nop left by the definition of
  // greet.
  EXPECT_EQ(argCounts, (std::vector<size_t>{0, 2, 1, 2, 0, 0}));
  EXPECT_EQ(as<CallStmt>(stmts[2]).procName, "later");
  // Before its definition a name with parentheses is an array element.
  auto early = parseSource("later(1)\nSUB later(a)\nEND SUB");
  EXPECT_EQ(early->output(), "Expected = in assignment\nSyntax error near: 'later'\n");
}

// DIM builds two kinds of record: DimAsStmt when a type follows AS, and DimStmt for plain arrays.
TEST(StatementParser, DimForms) {
  auto r = parseSource(
      "TYPE pt\nx\nEND TYPE\n"
      "DIM n AS integer\nDIM p AS PT\nDIM a(10), b(1 TO 5, 3)\nDIM c()\n"
      "DIM d(3) = {1, 2, 3}\nDIM e(3) = {}\nDIM ps(2 TO 9) AS pt\n");
  const auto& stmts = r->stmts();
  ASSERT_EQ(stmts.size(), 8u) << r->output();
  const auto& scalar = as<DimAsStmt>(stmts[1]);
  EXPECT_EQ(scalar.typeName, "integer");
  EXPECT_TRUE(scalar.isPrimitive);
  // PT names the type declared above in lower case, so type names match in any case and are stored
  // in lower case.
  EXPECT_FALSE(as<DimAsStmt>(stmts[2]).isPrimitive);
  EXPECT_EQ(as<DimAsStmt>(stmts[2]).typeName, "pt");

  const auto& two = as<DimStmt>(stmts[3]);
  ASSERT_EQ(two.decls.size(), 2u);
  // A lower bound that is not written stays null, separately for each dimension: b(1 TO 5, 3) has
  // low1 but no low2.
  EXPECT_EQ(two.decls[0].low1, nullptr);
  EXPECT_EQ(render(two.decls[0].high1.get()), "10");
  EXPECT_EQ(render(two.decls[1].low1.get()), "1");
  EXPECT_EQ(render(two.decls[1].high1.get()), "5");
  EXPECT_EQ(two.decls[1].low2, nullptr);
  EXPECT_EQ(render(two.decls[1].high2.get()), "3");

  const auto& bare = as<DimStmt>(stmts[4]).decls[0];
  // An array with empty parentheses has no bounds at all, which differs from a bound of 0.
  EXPECT_EQ(bare.high1, nullptr);
  EXPECT_FALSE(bare.hasInitList);
  EXPECT_EQ(as<DimStmt>(stmts[5]).decls[0].initValues.size(), 3u);
  const auto& empty = as<DimStmt>(stmts[6]).decls[0];
  // The flag is needed because "= {}" and no list at all both leave initValues empty.
  EXPECT_TRUE(empty.hasInitList);
  EXPECT_TRUE(empty.initValues.empty());

  const auto& records = as<DimAsStmt>(stmts[7]);
  // An array of records also goes into DimAsStmt, with isArray set and the bounds held directly in
  // it.
  EXPECT_TRUE(records.isArray);
  EXPECT_EQ(records.target.name, "ps");
  EXPECT_EQ(render(records.low1.get()), "2");
  EXPECT_EQ(render(records.high1.get()), "9");
}

TEST(StatementParser, CollectionForms) {
  auto r = parseSource(
      "SPLIT parts(), s$, \",\"\nSPLIT s$, \",\", parts()\nPOP a\nPOP a, v\nSORT a\n"
      "SORT a(), 1, 5, 2\nINSERT a, 1, 9\nREVERSE a\nSWAP a(1), b()\nINC n(2), 5\n"
      "REDIM PRESERVE m(3, 4)\nERASE a(), b\nDKEYS d, k$()\n");
  const auto& stmts = r->stmts();
  ASSERT_EQ(stmts.size(), 13u) << r->output();
  // SPLIT accepts its destination array first or last. Both orders must fill the same fields, so
  // code that uses the record need not know which one was written.
  for (int i : {0, 1}) {
    const auto& split = as<SplitStmt>(stmts[i]);
    EXPECT_EQ(split.array.name, "parts");
    EXPECT_EQ(render(split.source.get()), "s$");
    EXPECT_EQ(render(split.delimiter.get()), "\",\"");
  }
  // An empty target name means that the popped value is not assigned to a variable.
  EXPECT_EQ(as<ArrayOpStmt>(stmts[2]).popTarget.name, "");
  EXPECT_EQ(as<ArrayOpStmt>(stmts[3]).popTarget.name, "v");
  // A range exists only when the script gives bounds; hasRange tells SORT a from SORT a(), 1, 5,
  // 2.
  EXPECT_FALSE(as<ArrayOpStmt>(stmts[4]).hasRange);
  const auto& sorted = as<ArrayOpStmt>(stmts[5]);
  EXPECT_TRUE(sorted.hasRange);
  EXPECT_EQ(render(sorted.arg3.get()), "2");
  EXPECT_EQ(as<ArrayOpStmt>(stmts[6]).op, 2);
  EXPECT_EQ(as<ArrayOpStmt>(stmts[7]).op, 5);
  const auto& swap = as<SwapStmt>(stmts[8]);
  EXPECT_EQ(render(swap.firstIndex.get()), "1");
  // Empty parentheses refer to the array as a whole, so b() has no index, while a(1) picks one
  // element.
  EXPECT_EQ(swap.secondIndex, nullptr);
  EXPECT_EQ(render(as<IncDecStmt>(stmts[9]).amount.get()), "5");
  EXPECT_TRUE(as<RedimStmt>(stmts[10]).preserve);
  EXPECT_EQ(render(as<RedimStmt>(stmts[10]).size2.get()), "4");
  EXPECT_EQ(as<EraseStmt>(stmts[11]).names.size(), 2u);
  EXPECT_EQ(as<DictOpStmt>(stmts[12]).dest.name, "k$");
  EXPECT_EQ(r->errors(), 0);
}

TEST(StatementParser, DataReadRestoreAndLocal) {
  // The list names 33 variables, t0 to t32, one more than a READ record holds.
  std::string many = "READ t0";
  for (int i = 1; i < 33; ++i) many += ", t" + std::to_string(i);
  auto r = parseSource(
      "DATA 1, \"x\", y\nREAD a, b(1, 2), r.f\nRESTORE\nRESTORE MyLabel\nLOCAL i AS INTEGER, j\n" +
      many);
  const auto& stmts = r->stmts();
  // The surplus target of the last READ is dropped and does not start a statement of its own,
  // unlike the 65th item of a PRINT; otherwise there would be more than six statements here.
  ASSERT_EQ(stmts.size(), 6u) << r->output();
  // DATA leaves only a Nop in the list; its values go into one list for the whole program, in the
  // order of the source.
  EXPECT_EQ(stmts[0]->kind, StmtKind::Nop);
  ASSERT_EQ(r->program.dataExprs.size(), 3u);
  EXPECT_EQ(render(r->program.dataExprs[2].get()), "y");
  const auto& read = as<ReadStmt>(stmts[1]);
  ASSERT_EQ(read.targets.size(), 3u);
  EXPECT_EQ(render(read.targets[1].index2.get()), "2");
  // Like an assignment target, a READ target keeps the field inside its name.
  EXPECT_EQ(read.targets[2].name.name, "r.f");
  // An empty label stands for a RESTORE without a target. A written label is stored in lower case,
  // so MyLabel becomes mylabel.
  EXPECT_EQ(as<RestoreStmt>(stmts[2]).label, "");
  EXPECT_EQ(as<RestoreStmt>(stmts[3]).label, "mylabel");
  EXPECT_EQ(as<LocalStmt>(stmts[4]).names.size(), 2u);
  EXPECT_EQ(as<ReadStmt>(stmts[5]).targets.size(), 32u);
}

}  // namespace
}  // namespace tarvik
