// Program parse loop and block linker: labels, recovery, link fields, counting.
#include <gtest/gtest.h>

#include "parser_test_support.h"

namespace tarvik {
namespace {

using testing::as;
using testing::parseSource;

TEST(ProgramParser, EmptyProgramsAreQuiet) {
  // Line ends and colons only separate statements, so repeated or stray ones must add neither a
  // statement nor an error.
  for (const char* source : {"", "\n\n\n", " : \n : "}) {
    auto r = parseSource(source);
    EXPECT_TRUE(r->stmts().empty());
    EXPECT_EQ(r->errors(), 0);
    EXPECT_EQ(r->output(), "");
  }
}

TEST(ProgramParser, LabelsNameTheNextStatement) {
  auto r = parseSource(
      "start:\n"
      "PRINT 1\n"
      "10 PRINT 2\n"
      "x = 1 20\n"    // a number after a complete statement is a label too
      "CLS:PRINT 3\n" // a keyword glued to ":" at line start is a label
      "Data1: DATA 1, 2\n"
      "Data2:\n"
      "DATA 3\n"
      "finish:");
  // The map holds statement indexes as text. PRINT 1, PRINT 2 and x = 1 are statements 0 to 2, so
  // 20, which follows x = 1, names the next one, PRINT 3, at index 3. CLS: names the same
  // statement.
  const StringMap& labels = r->program.labelIndex;
  EXPECT_EQ(labels.get("start"), "0");
  EXPECT_EQ(labels.get("10"), "1");
  EXPECT_EQ(labels.get("20"), "3");
  EXPECT_EQ(labels.get("CLS"), "3");
  // A label at the very end has no statement after it and points one past the last, so code that
  // follows a label must accept an index equal to the size.
  EXPECT_EQ(labels.get("finish"), std::to_string(r->stmts().size()));
  EXPECT_EQ(labels.get("Start"), "");  // statement labels keep their case
  const StringMap& data = r->program.dataLabelIndex;
  // These indexes count data values, not statements: data1 starts at 0 and holds two values, so
  // data2 starts at 2. The keys are in lower case, unlike those of the statement labels.
  EXPECT_EQ(data.get("data1"), "0");
  EXPECT_EQ(data.get("data2"), "2");
  EXPECT_EQ(r->errors(), 0);
}

TEST(ProgramParser, RecoversLineByLine) {
  struct Case {
    const char* source;
    const char* output;
    int64_t errors;
    size_t statements;
  } cases[] = {
      {"\"abc\" x\nPRINT 1", "Syntax error: unexpected token 'abc'\n", 1, 1},
      {"+ 1\nPRINT 1", "Syntax error: unexpected token '+'\n", 1, 1},
      {"FOR 5 x\nPRINT 1", "Expected variable after FOR\nSyntax error near: 'FOR'\n", 1, 1},
      // The form's failing expect consumed the line end, so the next line goes too.
      {"IF (a\nPRINT 1\nPRINT 2",
       "Expected token:  5 (got '\\n')\nExpected THEN after IF\nSyntax error near: 'IF'\n", 2, 1},
  };
  // The error count is not the number of output lines: the FOR case prints two lines for one
  // error, and the IF case three lines for two. The statement count shows how much of the source
  // survived recovery.
  for (const auto& c : cases) {
    auto r = parseSource(c.source);
    EXPECT_EQ(r->output(), c.output) << c.source;
    EXPECT_EQ(r->errors(), c.errors) << c.source;
    EXPECT_EQ(r->stmts().size(), c.statements) << c.source;
  }
}

TEST(ProgramParser, BlockMismatchMessages) {
  // Blocks left open are reported once for each kind, so three open FOR loops give one message and
  // one error. Stray closing or middle parts are reported one by one, as with ELSE, ELSEIF and END
  // IF.
  struct Case {
    const char* source;
    const char* output;
    int64_t errors;
  } cases[] = {
      {"WHILE a\nLOOP", "LOOP does not match WHILE\n", 1},
      {"DO\nWEND", "WEND does not match DO\n", 1},
      {"WEND\nLOOP", "WEND without WHILE\nLOOP without DO\n", 2},
      {"WHILE a\nDO\nDO", "Unclosed WHILE or DO loop\n", 1},
      {"FOR i = 1 TO 2\nFOR j = 1 TO 2\nFOR k = 1 TO 2", "FOR without NEXT\n", 1},
      {"NEXT", "NEXT without FOR\n", 1},
      {"ELSE\nELSEIF a THEN\nEND IF", "ELSEIF/ELSE without IF\nELSEIF/ELSE without IF\nEND IF without IF\n", 3},
      {"IF a THEN\nIF b THEN", "IF without END IF\n", 1},
      {"CASE 1\nEND SELECT", "CASE without SELECT CASE\nEND SELECT without SELECT CASE\n", 2},
      {"SELECT CASE x", "SELECT CASE without END SELECT\n", 1},
      // Each block kind is linked on its own: crossed nesting is accepted.
      {"IF a THEN\nFOR i = 1 TO 2\nEND IF\nNEXT", "", 0},
      // Labels: the pass order puts label findings first.
      {"WHILE a\nGOTO nowhere\nGOSUB nothing\nIF a THEN missing",
       "Undefined label in GOTO: nowhere\nUndefined label in GOSUB: nothing\n"
       "Undefined label in IF...GOTO: missing\nUnclosed WHILE or DO loop\n", 4},
      // Inside a one-line IF an undefined jump is left for run time.
      {"IF a THEN GOTO nowhere ELSE elsewhere", "", 0},
  };
  for (const auto& c : cases) {
    auto r = parseSource(c.source);
    EXPECT_EQ(r->output(), c.output) << c.source;
    EXPECT_EQ(r->errors(), c.errors) << c.source;
  }
}

TEST(ProgramParser, LinksBlocks) {
  auto r = parseSource(
      "IF a THEN\n"        // 0
      "ELSEIF b THEN\n"    // 1
      "ELSE\n"             // 2
      "END IF\n"           // 3
      "WHILE c\n"          // 4
      "DO\n"               // 5
      "LOOP UNTIL d\n"     // 6
      "WEND\n"             // 7
      "FOR i = 1 TO 2\n"   // 8
      "FOR x IN a\n"       // 9
      "NEXT\n"             // 10
      "NEXT i\n"           // 11
      "SELECT CASE e\n"    // 12
      "CASE 1\n"           // 13
      "CASE ELSE\n"        // 14
      "END SELECT\n"       // 15
      "SELECT CASE f\n"    // 16
      "END SELECT\n");     // 17
  // The as<> casts below are unchecked, so the test has to stop here if a statement was dropped
  // and the indexes no longer match the types.
  ASSERT_EQ(r->output(), "");
  const auto& s = r->stmts();
  // The branches form a chain from IF over ELSEIF to ELSE, and each one also holds the index of
  // END IF, so a finished branch can leave the block in one jump.
  EXPECT_EQ(as<IfStmt>(s[0]).nextBranch, 1);
  EXPECT_EQ(as<IfStmt>(s[0]).endIfIndex, 3);
  EXPECT_EQ(as<ElseIfStmt>(s[1]).nextBranch, 2);
  EXPECT_EQ(as<ElseIfStmt>(s[1]).endIfIndex, 3);
  EXPECT_EQ(as<ElseStmt>(s[2]).endIfIndex, 3);
  EXPECT_EQ(as<WhileStmt>(s[4]).wendIndex, 7);
  EXPECT_EQ(as<WendStmt>(s[7]).whileIndex, 4);
  EXPECT_EQ(as<DoStmt>(s[5]).loopIndex, 6);
  EXPECT_EQ(as<LoopStmt>(s[6]).doIndex, 5);
  // A NEXT closes the innermost open loop of either FOR form: the one at 10 belongs to FOR x IN,
  // which leaves 11 for the outer FOR.
  EXPECT_EQ(as<ForStmt>(s[8]).nextIndex, 11);
  EXPECT_EQ(as<ForInStmt>(s[9]).nextIndex, 10);
  EXPECT_EQ(as<SelectCaseStmt>(s[12]).firstCase, 13);
  EXPECT_EQ(as<SelectCaseStmt>(s[12]).endSelectIndex, 15);
  EXPECT_EQ(as<CaseStmt>(s[13]).nextCase, 14);
  // The last CASE links to END SELECT, so following the chain ends there. A SELECT without any
  // CASE has that same index as its first case, as 16 shows with 17.
  EXPECT_EQ(as<CaseStmt>(s[14]).nextCase, 15);
  EXPECT_EQ(as<CaseStmt>(s[13]).endSelectIndex, 15);
  EXPECT_EQ(as<SelectCaseStmt>(s[16]).firstCase, 17);
  EXPECT_EQ(as<SelectCaseStmt>(s[16]).endSelectIndex, 17);
}

TEST(ProgramParser, ResolvesJumpTargets) {
  auto r = parseSource(
      "GOTO done\n"                                   // 0
      "GOSUB 100\n"                                   // 1
      "IF a THEN done ELSE 100\n"                     // 2
      "IF a THEN PRINT 1 : GOTO 100 ELSE GOTO done\n" // 3
      "100 PRINT 2\n"                                 // 4
      "done: END\n");                                 // 5
  ASSERT_EQ(r->errors(), 0) << r->output();
  const auto& s = r->stmts();
  EXPECT_EQ(as<GotoStmt>(s[0]).target, 5);
  // GOSUB shares the GotoStmt type with GOTO and is resolved in the same way.
  EXPECT_EQ(as<GotoStmt>(s[1]).target, 4);
  const auto& labelIf = as<IfStmt>(s[2]);
  // A bare label after THEN is kept as a target in the IF itself, while one after ELSE becomes a
  // GotoStmt in elsePart. When statements follow ELSE, elsePart holds a StmtListStmt instead, so
  // its type must be known before casting.
  EXPECT_EQ(labelIf.thenTarget, 5);
  EXPECT_EQ(static_cast<const GotoStmt&>(*labelIf.elsePart).target, 4);
  const auto& listIf = as<IfStmt>(s[3]);
  EXPECT_EQ(as<GotoStmt>(listIf.thenList->statements[1]).target, 4);
  const auto& elseList = static_cast<const StmtListStmt&>(*listIf.elsePart);
  EXPECT_EQ(as<GotoStmt>(elseList.statements[0]).target, 5);

  auto missing = parseSource("IF a THEN GOTO nowhere\nGOTO gone");
  // An unresolved jump keeps the target -1, both in a one-line IF, where the linker reports
  // nothing, and at the top level, where it does.
  EXPECT_EQ(as<GotoStmt>(as<IfStmt>(missing->stmts()[0]).thenList->statements[0]).target, -1);
  EXPECT_EQ(as<GotoStmt>(missing->stmts()[1]).target, -1);
}

TEST(ProgramParser, ProcedureLabelsAreSeparate) {
  auto r = parseSource(
      "SUB s\n"
      "inner: PRINT 1\n"
      "GOTO inner\n"
      "GOTO outer\n"
      "END SUB\n"
      "outer:\n"
      "GOTO inner\n");
  // Neither side sees the labels of the other, and the procedure's finding comes before the one
  // from the main program.
  EXPECT_EQ(r->output(), "Undefined label in GOTO: outer\nUndefined label in GOTO: inner\n");
  EXPECT_EQ(r->errors(), 2);
  const ProcDef& s = r->program.procs[0];
  // Indexes in a procedure count from the start of its own body, so this 0 is unrelated to
  // statement 0 of the main program.
  EXPECT_EQ(s.labels.get("inner"), "0");
  EXPECT_EQ(as<GotoStmt>(s.body.stmts[1]).target, 0);
  EXPECT_EQ(r->program.labelIndex.get("inner"), "");
}

TEST(ProgramParser, ParseLoopCountStopsAt65535ButLinkerDoesNot) {
  std::string source;
  for (int i = 0; i < 70000; ++i) source += "+\n";
  auto capped = parseSource(source);
  // Each line holding a lone + is one error, so 70000 lines would exceed the cap by 4465.
  EXPECT_EQ(capped->errors(), 65535);

  auto linked = parseSource(source + "NEXT\n");
  // Parsing goes on after the cap is reached, since the final NEXT must still become a statement
  // for the linker to add its own error: 65535 + 1.
  EXPECT_EQ(linked->errors(), 65536);
}

TEST(ProgramParser, DeepStatementNestingIsReported) {
  std::string source;
  for (int i = 0; i < 5000; ++i) source += "IF a THEN ";
  source += "PRINT 1\nPRINT 2";
  auto r = parseSource(source);
  EXPECT_EQ(r->output(), "Statements too deeply nested\n");
  EXPECT_EQ(r->errors(), 1);
  // The nested IFs make up one top-level statement, and PRINT 2 on the next line is the second, so
  // the depth error costs no following line.
  EXPECT_EQ(r->stmts().size(), 2u);
}

TEST(ProgramParser, DeepExpressionInAStatementIsReported) {
  auto r = parseSource("PRINT " + std::string(5000, '(') + "1\nPRINT 2");
  // Two errors are counted, one for the expression and one for the statement lost with it. Only
  // PRINT 2 remains.
  EXPECT_EQ(r->output(), "Expression too deeply nested\nSyntax error near: 'PRINT'\n");
  EXPECT_EQ(r->errors(), 2);
  EXPECT_EQ(r->stmts().size(), 1u);

  // Inside a one-line IF the dropped statement is still counted.
  auto inIf = parseSource("IF a THEN PRINT " + std::string(5000, '(') + "1");
  EXPECT_EQ(inIf->output(), "Expression too deeply nested\n");
  EXPECT_EQ(inIf->errors(), 1);
}

TEST(ProgramParser, LinkerStorageLimitsAreReported) {
  auto repeat = [](const std::string& text, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += text;
    return s;
  };
  // Each source goes just one past a limit and closes its blocks properly, so the limit is the
  // only thing to report. The IF itself counts as a branch: with 64 ELSEIF parts there are 65.
  // SELECT CASE does not count as a clause, so there it takes 65 CASE lines.
  struct Case {
    std::string source;
    std::string output;
  } cases[] = {
      {repeat("WHILE a\n", 257) + repeat("WEND\n", 257), "Too many nested WHILE/DO loops (more than 256)\n"},
      {repeat("IF a THEN\n", 257) + repeat("END IF\n", 257), "Too many nested IF blocks (more than 256)\n"},
      {repeat("FOR i = 1 TO 2\n", 257) + repeat("NEXT\n", 257), "Too many nested FOR loops (more than 256)\n"},
      {repeat("SELECT CASE a\n", 257) + repeat("END SELECT\n", 257),
       "Too many nested SELECT CASE blocks (more than 256)\n"},
      {"IF a THEN\n" + repeat("ELSEIF b THEN\n", 64) + "END IF\n",
       "Too many branches in one IF block (more than 64)\n"},
      {"SELECT CASE a\n" + repeat("CASE 1\n", 65) + "END SELECT\n",
       "Too many CASE clauses in one SELECT CASE (more than 64)\n"},
  };
  for (const auto& c : cases) {
    auto r = parseSource(c.source);
    EXPECT_EQ(r->output(), c.output);
    EXPECT_EQ(r->errors(), 1);
  }
  // At the limits everything links quietly.
  auto atLimit = parseSource(repeat("WHILE a\n", 256) + repeat("WEND\n", 256) + "IF a THEN\n" +
                             repeat("ELSEIF b THEN\n", 63) + "END IF\n");
  // 256 nested loops and 1 + 63 = 64 branches are still allowed.
  EXPECT_EQ(atLimit->output(), "");
}

TEST(ProgramParser, BigProgramsParseInLinearTime) {
  std::string source;
  // With 50000 labels and a GOTO to each, searching the labels one after another would take about
  // 1.25 billion comparisons. Two statements on each line give the 100000 expected below.
  for (int i = 0; i < 50000; ++i)
    source += "L" + std::to_string(i) + ": x = x + " + std::to_string(i) + " : GOTO L" +
              std::to_string(i) + "\n";
  auto r = parseSource(source);
  EXPECT_EQ(r->errors(), 0);
  EXPECT_EQ(r->stmts().size(), 100000u);
}

}  // namespace
}  // namespace tarvik
