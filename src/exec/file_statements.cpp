// OPEN, CLOSE, SEEK, KILL, NAME, PRINT #, INPUT # and LINE INPUT #.
#include <algorithm>
#include <cmath>
#include <string>

#include "devices/file_channels.h"
#include "numeric/convert.h"
#include "eval/evaluator.h"
#include "exec/handlers.h"
#include "runtime/interpreter.h"
#include "numeric/print_using.h"
#include "storage/text.h"

namespace tarvik {

namespace {

constexpr size_t kTextItemLimit = 4096;
constexpr size_t kNumberItemLimit = 67;
constexpr int64_t kLongestPadding = 1 << 20;  // TAB and SPC never write more than this

// Stops the run with the message; the handler then reports its jump.
bool fail(Interpreter& in, const std::string& failure) {
  in.runtimeError(failure);
  return true;
}

bool isBlank(int c) { return c == ' ' || c == '\t'; }
bool isLineEnd(int c) { return c == '\n' || c == '\r'; }

// Consumes the comma or line end that ends an item; anything else stays.
void endItem(DataFile& file) {
  if (file.Peek() == ',') file.Get();
  else file.SkipLineEnd();
}

// One text item: quoted (commas kept, quotes dropped) or up to the next comma
// or line end with its spaces. A line end ends even a quoted item.
std::string readTextItem(DataFile& file) {
  std::string item;
  auto keep = [&item](int c) {
    if (item.size() < kTextItemLimit) item.push_back(static_cast<char>(c));
  };
  if (file.Peek() == '"') {
    file.Get();
    while (true) {
      int c = file.Peek();
      if (c == DataFile::kEnd || isLineEnd(c)) break;
      file.Get();
      if (c == '"') {
        while (isBlank(file.Peek())) file.Get();
        break;
      }
      keep(c);
    }
  } else {
    while (true) {
      int c = file.Peek();
      if (c == DataFile::kEnd || c == ',' || isLineEnd(c)) break;
      keep(file.Get());
    }
  }
  endItem(file);
  return item;
}

// One numeric item: up to a comma, line end, space or tab; "d" exponents read as "e".
double readNumberItem(DataFile& file) {
  std::string item;
  while (true) {
    int c = file.Peek();
    if (c == DataFile::kEnd || c == ',' || isLineEnd(c) || isBlank(c)) break;
    file.Get();
    if (c == 'd' || c == 'D') c = 'e';
    if (item.size() < kNumberItemLimit) item.push_back(static_cast<char>(c));
  }
  endItem(file);
  return textToNumber(item);
}

void readItemInto(Interpreter& in, DataFile& file, const NameRef& name) {
  bool text = endsInDollar(name.name);
  if (file.AtEnd()) {
    // Reading past the end is no error: empty and zero values.
    if (text) in.vars.storeText(name.slot, "");
    else in.vars.store(name.slot, Value::ofNumber(0));
    return;
  }
  while (isBlank(file.Peek())) file.Get();
  if (text) in.vars.storeText(name.slot, readTextItem(file));
  else in.vars.store(name.slot, Value::ofNumber(readNumberItem(file)));
}

std::string textOf(Interpreter& in, const ExprNode* node) { return std::string(evaluate(in, node).text()); }

}  // namespace

bool execOpen(Interpreter& in, const OpenStmt& s) {
  std::string path = textOf(in, s.fileName.get());
  int64_t channel = evaluateWhole(in, s.channel.get());
  std::string failure;
  if (!in.channels.OpenChannel(path, s.mode, channel, failure)) return fail(in, failure);
  return false;
}

// A bad channel number only reports; a file whose last writes could not be
// made stops the run, so that lost data never looks like success.
bool execClose(Interpreter& in, const CloseStmt& s) {
  std::string failure;
  if (s.channels.empty()) {
    if (!in.channels.CloseAllChannels(failure)) return fail(in, failure);
    return false;
  }
  for (const ExprPtr& expr : s.channels) {
    int64_t channel = evaluateWhole(in, expr.get());
    if (channel < 1 || channel > FileChannelTable::kChannels) in.errorMessage("Invalid file channel in CLOSE: #" + signPadded(channel));
    else if (!in.channels.CloseChannel(channel, failure)) return fail(in, failure);
  }
  return false;
}

bool execFileOp(Interpreter& in, const TwoArgStmt& s) {
  std::string failure;
  switch (s.op) {
    case 0: {  // SEEK
      int64_t channel = evaluateWhole(in, s.arg1.get());
      double position = std::nearbyint(evaluateNumber(in, s.arg2.get()));  // halves to even
      int64_t whole = std::isnan(position) ? 0 : static_cast<int64_t>(std::clamp(position, -9e18, 9e18));
      if (!in.channels.SeekChannel(channel, whole, failure)) return fail(in, failure);
      if (!in.channels.CheckWrites(channel, failure)) return fail(in, failure);
      return false;
    }
    case 1:  // KILL
      if (!FileChannelTable::KillFile(textOf(in, s.arg1.get()), failure)) return fail(in, failure);
      return false;
    default: {  // NAME
      std::string from = textOf(in, s.arg1.get());
      std::string to = textOf(in, s.arg2.get());
      if (!FileChannelTable::RenameFile(from, to, failure)) return fail(in, failure);
      return false;
    }
  }
}

bool execPrintToChannel(Interpreter& in, const PrintStmt& s) {
  std::string failure;
  int64_t channel = evaluateWhole(in, s.channel.get());
  DataFile* file = in.channels.ChannelForIO(channel, false, true, failure);
  if (!file) return fail(in, failure);
  std::string format;
  if (s.usingFormat) format = textOf(in, s.usingFormat.get());
  for (const PrintItem& item : s.items) {
    if (item.isTab) {
      file->TabTo(std::clamp<int64_t>(evaluateWhole(in, item.value.get()), 1, kLongestPadding));
    } else if (item.isSpc) {
      int64_t n = evaluateWhole(in, item.value.get());
      if (n > 0) file->Write(std::string(static_cast<size_t>(std::min(n, kLongestPadding)), ' '));
    } else if (!item.isColor) {  // colours mean nothing in a file
      Value v = evaluate(in, item.value.get());
      file->Write(format.empty() ? displayText(v) : formatUsing(format, v));
    }
    if (item.separator == 2) file->NextZone();
  }
  if (!s.endsWithSeparator) file->WriteNewline();
  if (!in.channels.CheckWrites(channel, failure)) return fail(in, failure);
  return false;
}

bool execInputFromChannel(Interpreter& in, const InputStmt& s) {
  std::string failure;
  int64_t channel = evaluateWhole(in, s.channel.get());
  DataFile* file = in.channels.ChannelForIO(channel, true, false, failure);
  if (!file) return fail(in, failure);
  if (s.isLineInput) {
    if (!s.names.empty()) in.vars.storeText(s.names[0].slot, file->ReadLine());
  } else {
    for (const NameRef& name : s.names) readItemInto(in, *file, name);
  }
  // Reading a binary channel first writes out what it has buffered.
  if (!in.channels.CheckWrites(channel, failure)) return fail(in, failure);
  return false;
}

}  // namespace tarvik
