#pragma once
// The syntax tree: expression nodes, statement records and the parsed program.
// Kind numbers are fixed; each statement kind has its own record type.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/diagnostics.h"
#include "runtime/shared_text.h"
#include "storage/string_map.h"

namespace tarvik {

class Interpreter;
class Value;
struct ArrayEntry;

// ---------------------------------------------------------------- expressions

enum class ExprKind : uint8_t {
  Number = 0,
  String = 1,
  Variable = 2,
  Operator = 3,
  Call = 4,
  Boolean = 5,
  Imaginary = 6,
  Rational = 7,
};

// One code per operation, whatever its written form ("MOD" and "%" are Mod).
enum class OpCode : uint8_t {
  Or, Xor, And, Not, Eq, Ne, Lt, Gt, Le, Ge, Concat, Add, Sub, Mul, Div, IntDiv, Mod, Pow,
};

// The node names of the operators: "or", "xor", ..., "\\", "mod", "^".
const char* opName(OpCode op);

// What a Variable or Call node stands for, decided once before the run.
enum class Binding : uint8_t {
  Unbound,       // not yet resolved
  Constant,      // pi, tau, ... rnd (slot holds the constant's id)
  Variable,      // a scalar variable (slot)
  Builtin,       // a built-in function (slot holds the builtin id)
  UserFunction,  // a FUNCTION of the program (slot holds the procedure index)
  Array,         // an array element (slot holds the array id)
};

// What an expression always gives, whatever the values it meets at run
// time; decided before the run (Any when it depends on them).
enum class ExprType : uint8_t { Any, Number, Truth, Text };

struct ExprNode;
using ExprPtr = std::unique_ptr<ExprNode>;

// The compiled form of a node: how to get its value, its number and its
// truth. Chosen before the run for the node's kind, operands and type, so
// that a plain number never becomes a Value on its way through a tree.
using ValueFn = Value (*)(Interpreter&, const ExprNode&);
using NumberFn = double (*)(Interpreter&, const ExprNode&);
using TruthFn = bool (*)(Interpreter&, const ExprNode&);

struct ExprNode {
  // Left empty by the parser; a node without them is evaluated by the
  // general evaluator.
  ValueFn valueFn = nullptr;
  NumberFn numberFn = nullptr;
  TruthFn truthFn = nullptr;
  ExprType type = ExprType::Any;

  // The small fields first, packed: a program holds millions of nodes.
  ExprKind kind = ExprKind::Number;
  OpCode op = OpCode::Add;             // Operator
  Binding binding = Binding::Unbound;  // Variable and Call, filled by the resolver
  int32_t slot = -1;
  union {
    double number = 0;  // Number; Imaginary: the imaginary part; Boolean: 1 or 0
    int64_t ratNum;     // Rational
  };
  std::string text;          // String: content; Variable: name as written;
                             // Call: lower-cased name (".field" appended for a record array)
  ExprPtr left;              // Operator (empty for NOT)
  ExprPtr right;             // Operator
  std::vector<ExprPtr> args; // Call: at most 16

  // Filled by the compiler: the array a call reads, or the plain function of
  // one number a built-in call computes. A Rational node's denominator.
  union {
    ArrayEntry* array = nullptr;
    double (*unary)(double);
    int64_t ratDen;
  };
  // A String node's text, made once by the compiler.
  SharedText constantText;
};

// ---------------------------------------------------------------- statements

enum class StmtKind : int64_t {
  Print = 0, Input = 1, Assign = 2, Goto = 3, If = 4, End = 5, Gosub = 6, Return = 7,
  For = 8, Next = 9, While = 10, Wend = 11, ElseIf = 12, Else = 13, EndIf = 14,
  Inverse = 17, Normal = 18, Sleep = 19, Dim = 20, Erase = 21, Swap = 22, ForIn = 23,
  Break = 24, StmtList = 25, Continue = 26, Alert = 27, Do = 28, Loop = 29, Redim = 30,
  ArrayOp = 31, IncDec = 36, Split = 37, Stop = 38, System = 39, Locate = 40, Color = 41,
  Beep = 42, Sound = 43, SelectCase = 44, Case = 45, EndSelect = 46, PlaySound = 47,
  MatPrint = 48, DictOp = 49, Open = 50, Close = 51, FileOp = 52, MidAssign = 53,
  Read = 54, Restore = 55, Nop = 56, DimAs = 57, Call = 58, Local = 59, ExitProc = 60,
  Clear = 61, Cls = 62,
};

// A name in a statement, with what the resolver bound it to: the variable
// slot of the name as written and the array id of the name (arrays ignore
// case). Which of the two a statement uses depends on the statement.
struct NameRef {
  std::string name;
  int32_t slot = -1;
  int32_t arrayId = -1;
};

struct Stmt;
using ExecFn = bool (*)(Interpreter&, const Stmt&);

struct Stmt {
  StmtKind kind;
  // The source line the statement starts on, for messages that point at it:
  // an index into the run's line table (kNoLine when made outside a parse).
  uint32_t line = kNoLine;
  // Filled by the compiler: where execution goes on when the statement does
  // not jump, and the handler for its form (nullptr: the general dispatch).
  int32_t next = -1;
  ExecFn exec = nullptr;
  explicit Stmt(StmtKind k) : kind(k) {}
  virtual ~Stmt() = default;
};
using StmtPtr = std::unique_ptr<Stmt>;

// The statement list of the main program or of a procedure body; an index is
// a statement's address.
struct Program {
  std::vector<StmtPtr> stmts;
};

// Statements with no fields: END, STOP, NOP, CLS, CLEAR, INVERSE, NORMAL,
// BEEP, NEXT, END IF, END SELECT.
struct SimpleStmt : Stmt {
  using Stmt::Stmt;
};

// ---- output and input

struct PrintItem {
  ExprPtr value;
  ExprPtr background;  // colour items only
  bool isTab = false;
  bool isSpc = false;
  bool isColor = false;
  uint8_t separator = 0;  // 0 none, 1 ";", 2 ","
};

struct PrintStmt : Stmt {
  PrintStmt() : Stmt(StmtKind::Print) {}
  std::vector<PrintItem> items;  // at most 64
  bool endsWithSeparator = false;
  ExprPtr usingFormat;
  ExprPtr channel;
};

struct InputStmt : Stmt {
  InputStmt() : Stmt(StmtKind::Input) {}
  std::string prompt;
  std::vector<NameRef> names;  // at most 32
  bool isLineInput = false;
  bool showQuestionMark = true;
  bool noNewline = false;
  ExprPtr channel;
};

// ---- jumps and program control

struct GotoStmt : Stmt {  // GOTO and GOSUB
  explicit GotoStmt(StmtKind k) : Stmt(k) {}
  std::string label;
  int64_t target = -1;  // statement index, filled by the linker; -1 when undefined
};

struct StmtListStmt : Stmt {
  StmtListStmt() : Stmt(StmtKind::StmtList) {}
  std::vector<StmtPtr> statements;  // at most 32
};

struct IfStmt : Stmt {
  IfStmt() : Stmt(StmtKind::If) {}
  ExprPtr condition;
  std::string thenLabel;
  int64_t thenTarget = -1;             // filled by the linker for a label after THEN
  std::unique_ptr<StmtListStmt> thenList;
  StmtPtr elsePart;                    // a GotoStmt or a StmtListStmt, or empty
  int64_t nextBranch = -1;
  int64_t endIfIndex = -1;
  bool isBlock() const { return thenList == nullptr && thenLabel.empty(); }
};

struct ElseIfStmt : Stmt {
  ElseIfStmt() : Stmt(StmtKind::ElseIf) {}
  ExprPtr condition;
  int64_t nextBranch = -1;
  int64_t endIfIndex = -1;
};

struct ElseStmt : Stmt {
  ElseStmt() : Stmt(StmtKind::Else) {}
  int64_t endIfIndex = -1;
};

// RETURN, SYSTEM, SLEEP/WAIT/PAUSE, ALERT: one optional operand.
struct ArgStmt : Stmt {
  explicit ArgStmt(StmtKind k) : Stmt(k) {}
  ExprPtr arg;
};

struct CaseItem {
  uint8_t form = 0;      // 0 single value, 1 range, 2 IS comparison
  std::string relOp;     // form 2: "=", "<>", "<", ">", "<=", ">="
  ExprPtr low;
  ExprPtr high;
};

struct SelectCaseStmt : Stmt {
  SelectCaseStmt() : Stmt(StmtKind::SelectCase) {}
  ExprPtr selector;
  int64_t firstCase = 0;
  int64_t endSelectIndex = 0;
};

struct CaseStmt : Stmt {
  CaseStmt() : Stmt(StmtKind::Case) {}
  std::vector<CaseItem> items;  // at most 16
  bool isElse = false;
  int64_t nextCase = 0;
  int64_t endSelectIndex = 0;
};

// ---- loops

struct ForStmt : Stmt {
  ForStmt() : Stmt(StmtKind::For) {}
  NameRef variable;
  ExprPtr start;
  ExprPtr limit;
  ExprPtr step;  // a Number node 1 when STEP is not written
  int64_t nextIndex = 0;
};

struct ForInStmt : Stmt {
  ForInStmt() : Stmt(StmtKind::ForIn) {}
  NameRef variable;
  NameRef array;
  int64_t nextIndex = 0;
};

struct WhileStmt : Stmt {
  WhileStmt() : Stmt(StmtKind::While) {}
  ExprPtr condition;
  int64_t wendIndex = 0;
};

struct WendStmt : Stmt {
  WendStmt() : Stmt(StmtKind::Wend) {}
  int64_t whileIndex = 0;
};

struct DoStmt : Stmt {  // DO
  DoStmt() : Stmt(StmtKind::Do) {}
  uint8_t condForm = 0;  // 0 none, 1 WHILE, 2 UNTIL
  ExprPtr condition;
  int64_t loopIndex = 0;
};

struct LoopStmt : Stmt {  // LOOP
  LoopStmt() : Stmt(StmtKind::Loop) {}
  uint8_t condForm = 0;
  ExprPtr condition;
  int64_t doIndex = 0;
};

struct LevelStmt : Stmt {  // BREAK, CONTINUE/CYCLE
  explicit LevelStmt(StmtKind k) : Stmt(k) {}
  ExprPtr levels;
};

struct ExitProcStmt : Stmt {
  ExitProcStmt() : Stmt(StmtKind::ExitProc) {}
  bool isFunction = false;
};

// ---- files

struct OpenStmt : Stmt {
  OpenStmt() : Stmt(StmtKind::Open) {}
  ExprPtr fileName;
  std::string mode;  // "input", "output", "append", "binary", "random"
  ExprPtr channel;
};

struct CloseStmt : Stmt {
  CloseStmt() : Stmt(StmtKind::Close) {}
  std::vector<ExprPtr> channels;  // at most 16; none closes every channel
};

// SEEK, KILL, NAME (FileOp); LOCATE, COLOR, SOUND, PLAYSOUND: two operands.
struct TwoArgStmt : Stmt {
  explicit TwoArgStmt(StmtKind k) : Stmt(k) {}
  uint8_t op = 0;  // FileOp: 0 SEEK, 1 KILL, 2 NAME
  ExprPtr arg1;
  ExprPtr arg2;
};

struct MatPrintStmt : Stmt {
  MatPrintStmt() : Stmt(StmtKind::MatPrint) {}
  NameRef array;
  ExprPtr format;
};

// ---- declarations, assignment and collections

struct AssignStmt : Stmt {
  AssignStmt() : Stmt(StmtKind::Assign) {}
  NameRef target;          // "name", "name.field", or for an element "array" / "array.field"
  ExprPtr index1;
  ExprPtr index2;
  std::string compoundOp;  // "" for "=", else "+=", "-=", "*=", "/=", "\\=", "^=", "&="
  ExprPtr value;
};

struct ArrayDecl {
  NameRef name;
  ExprPtr low1, high1, low2, high2;
  std::vector<ExprPtr> initValues;  // at most 128
  bool hasInitList = false;         // "= { ... }" was written (possibly empty)
};

struct DimStmt : Stmt {
  DimStmt() : Stmt(StmtKind::Dim) {}
  std::vector<ArrayDecl> decls;  // at most 16
};

struct EraseStmt : Stmt {
  EraseStmt() : Stmt(StmtKind::Erase) {}
  std::vector<NameRef> names;  // at most 16
};

struct SwapStmt : Stmt {
  SwapStmt() : Stmt(StmtKind::Swap) {}
  NameRef first;
  ExprPtr firstIndex;
  NameRef second;
  ExprPtr secondIndex;
};

struct RedimStmt : Stmt {
  RedimStmt() : Stmt(StmtKind::Redim) {}
  bool preserve = false;
  NameRef array;
  ExprPtr size1;
  ExprPtr size2;
};

struct ArrayOpStmt : Stmt {
  ArrayOpStmt() : Stmt(StmtKind::ArrayOp) {}
  uint8_t op = 0;  // 0 PUSH/APPEND, 1 POP, 2 INSERT, 3 DELETE, 4 SORT, 5 REVERSE
  NameRef array;
  NameRef popTarget;  // empty name when POP names no variable
  ExprPtr arg1, arg2, arg3;
  bool hasRange = false;
};

struct IncDecStmt : Stmt {
  IncDecStmt() : Stmt(StmtKind::IncDec) {}
  NameRef target;
  ExprPtr index1;
  ExprPtr index2;
  ExprPtr amount;
  bool isDec = false;
};

struct SplitStmt : Stmt {
  SplitStmt() : Stmt(StmtKind::Split) {}
  NameRef array;  // destination
  ExprPtr source;
  ExprPtr delimiter;
};

struct DictOpStmt : Stmt {
  DictOpStmt() : Stmt(StmtKind::DictOp) {}
  uint8_t op = 0;  // 0 DICT, 1 DSET, 2 DDEL/KEYREMOVE, 3 DCLEAR, 4 DKEYS
  std::string dictName;
  NameRef dest;    // DKEYS destination array
  ExprPtr key;
  ExprPtr value;
};

struct MidAssignStmt : Stmt {
  MidAssignStmt() : Stmt(StmtKind::MidAssign) {}
  uint8_t which = 0;  // 1 LEFT$, 2 MID$, 3 RIGHT$
  NameRef target;
  ExprPtr arg1;
  ExprPtr arg2;
  ExprPtr value;
};

struct ReadTarget {
  NameRef name;  // variable, "record.field", or array name when indexed
  ExprPtr index1;
  ExprPtr index2;
};

struct ReadStmt : Stmt {
  ReadStmt() : Stmt(StmtKind::Read) {}
  std::vector<ReadTarget> targets;  // at most 32
};

struct RestoreStmt : Stmt {
  RestoreStmt() : Stmt(StmtKind::Restore) {}
  std::string label;  // lower-cased; empty when omitted
};

struct DimAsStmt : Stmt {
  DimAsStmt() : Stmt(StmtKind::DimAs) {}
  NameRef target;
  std::string typeName;  // lower-cased
  bool isPrimitive = false;
  bool isArray = false;
  ExprPtr low1;
  ExprPtr high1;
};

struct CallStmt : Stmt {
  CallStmt() : Stmt(StmtKind::Call) {}
  std::string procName;  // lower-cased
  std::vector<ExprPtr> args;  // at most 16
  int32_t procIndex = -1;     // filled by the resolver
};

struct LocalStmt : Stmt {
  LocalStmt() : Stmt(StmtKind::Local) {}
  std::vector<NameRef> names;  // at most 32
};

// ---------------------------------------------------------------- definitions

struct TypeField {
  std::string name;  // as written; text fields always end in "$"
  bool isString = false;
  std::string defaultText;  // "" for text fields, "0" otherwise
};

struct TypeDef {
  std::string name;  // lower-cased
  std::vector<TypeField> fields;  // at most 32
};

struct ProcParam {
  NameRef name;  // as written, "$" kept
  bool byRef = false;
};

struct ProcDef {
  std::string name;         // lower-cased
  std::string displayName;  // as written; a FUNCTION's result variable
  bool isFunction = false;
  std::vector<ProcParam> params;  // at most 16
  Program body;
  StringMap labels;
  int32_t resultSlot = -1;  // slot of displayName, filled by the resolver
  uint32_t line = kNoLine;  // the line of the SUB or FUNCTION header
};

// Everything one parse produces.
struct ParsedProgram {
  Program main;
  std::vector<ProcDef> procs;
  std::vector<TypeDef> types;
  std::vector<ExprPtr> dataExprs;  // empty entries stand for items that failed to parse
  std::vector<uint32_t> dataLines; // the source line of each DATA item
  StringMap labelIndex;
  StringMap dataLabelIndex;
  int64_t syntaxErrors = 0;

  int findProc(std::string_view name) const;  // trimmed, lower-cased; -1 when missing
  int findType(std::string_view name) const;
};

}  // namespace tarvik
