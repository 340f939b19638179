// PRINT, INPUT and the console, sound and MAT PRINT statements.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "numeric/convert.h"
#include "eval/evaluator.h"
#include "exec/handlers.h"
#include "runtime/interpreter.h"
#include "numeric/print_using.h"
#include "storage/text.h"

namespace tarvik {

namespace {

// Each value equals that colour's index in the name table of colourArgument, so kYellow = 14 and
// the name "yellow" select the same colour.
enum Colour { kCyan = 3, kRed = 4, kWhite = 7, kLightGreen = 10, kLightCyan = 11, kLightRed = 12, kLightMagenta = 13, kYellow = 14 };

// A colour argument: a number's low 4 bits, or a colour name (7 when unknown).
int colourArgument(const Value& v) {
  // Flooring comes before the mask, so 2.9 gives 2, 17 wraps to 1 and -1 gives 15; the result
  // always lies in 0..15.
  if (v.isNumber()) return static_cast<int>(floorToInt64(v.number) & 15);
  static const char* const names[] = {"black", "blue",      "green",      "cyan",      "red",
                                      "magenta", "brown",   "white",      "darkgray",  "lightblue",
                                      "lightgreen", "lightcyan", "lightred", "lightmagenta", "yellow",
                                      "brightwhite"};
  std::string name = nameKey(v.text());
  // "gray" has no entry of its own in the table, which holds only "darkgray"; it is an alias for
  // 7, the same as "white".
  if (name == "gray") return 7;
  for (int i = 0; i < 16; ++i)
    if (name == names[i]) return i;
  return 7;
}

void setForeground(Interpreter& in, int fg) { in.console.SetColors(fg, 0, false, true); }

// The colours text takes in one PRINT statement: the COLOR statement's,
// until a COLOR(...) item of the statement changes them for the rest of it.
struct LineColours {
  // Start as a copy of in.textFg and in.textBg, so a COLOR(...) item changes only this copy and
  // the next PRINT begins with the COLOR statement's colours again.
  int fg, bg;
  bool fromItem = false;  // a COLOR(...) item chose them: used as given
};

void restoreColours(Interpreter& in, const LineColours& c) { in.console.SetColors(c.fg, c.bg, false, false); }

// A value as PRINT shows it, in the colour of its type; text in the line's
// colours (a black COLOR statement foreground shows as white).
void printValue(Interpreter& in, const Value& v, const LineColours& c) {
  // Leaves the console in the colour of the value's type; execPrint calls restoreColours after
  // each value to undo that.
  switch (v.kind()) {
    case ValueKind::Boolean: setForeground(in, v.number != 0 ? kLightGreen : kLightRed); break;
    case ValueKind::Rational: setForeground(in, kLightMagenta); break;
    case ValueKind::Complex: setForeground(in, kLightCyan); break;
    case ValueKind::Number: setForeground(in, kYellow); break;
    // With foreground 0 from a COLOR statement, text shows in 7; with 0 from a COLOR(...) item,
    // fromItem is set and it stays 0.
    case ValueKind::Text: in.console.SetColors(c.fg == 0 && !c.fromItem ? kWhite : c.fg, c.bg, false, false); break;
  }
  if (v.isText()) in.console.WriteText(v.text(), false);
  else in.console.WriteText(displayText(v), false);
}

}  // namespace

// Returning false lets the program go on with the next statement; a handler returns true when it
// has set the position itself or the run must leave the statement list.
bool execPrint(Interpreter& in, const PrintStmt& s) {
  if (s.channel) return execPrintToChannel(in, s);
  std::string format;
  // Evaluated once, before any item, and then applied to each value of the statement. An empty
  // format counts as none, so values print as in a plain PRINT.
  if (s.usingFormat) format = evaluate(in, s.usingFormat.get()).text();
  Console& console = in.console;
  LineColours colours{in.textFg, in.textBg};
  for (const PrintItem& item : s.items) {
    if (item.isTab) {
      int64_t n = evaluateWhole(in, item.value.get());
      // The console takes a column beyond the window modulo its width, so the
      // column is only cut to what an int holds.
      console.TabTo(static_cast<int>(std::clamp<int64_t>(n, 1, std::numeric_limits<int>::max())));
    } else if (item.isSpc) {
      int64_t n = evaluateWhole(in, item.value.get());
      // Zero or a negative count writes nothing, and the cap of 1048576 spaces keeps a huge count
      // from exhausting memory.
      if (n > 0) console.WriteText(std::string(static_cast<size_t>(std::min<int64_t>(n, 1 << 20)), ' '), false);
    } else if (item.isColor) {
      // The items after it show in this colour, up to the end of the statement.
      colours.fg = colourArgument(evaluate(in, item.value.get()));
      // Without a second argument the background chosen so far in this statement stays.
      if (item.background) colours.bg = colourArgument(evaluate(in, item.background.get()));
      colours.fromItem = true;
      restoreColours(in, colours);
    } else {
      Value v = evaluate(in, item.value.get());
      if (format.empty()) printValue(in, v, colours);
      else console.WriteText(formatUsing(format, v), false);
      restoreColours(in, colours);
    }
    // Checked after every kind of item, so a TAB, SPC or COLOR item followed by this separator
    // also moves to the next zone.
    if (item.separator == 2) console.NextZone();
  }
  // Must come before the line break below, so that the break is already written in the COLOR
  // statement's colours.
  if (colours.fromItem) restoreColours(in, LineColours{in.textFg, in.textBg});
  if (!s.endsWithSeparator) console.WriteText("", true);
  return false;
}

namespace {

// Splits an INPUT line at commas; double quotes toggle quoting and are dropped.
std::vector<std::string> splitInputFields(const std::string& line) {
  // Starting with one field means an empty line yields one empty field, and "a,,b" yields three,
  // the middle one empty.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : line) {
    // The line "a,b",c gives the two fields a,b and c. A quote that is never closed makes the rest
    // of the line, commas included, one field.
    if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) fields.emplace_back();
    else fields.back().push_back(c);
  }
  return fields;
}

void storeInputField(Interpreter& in, const NameRef& name, const std::string& field) {
  if (endsInDollar(name.name)) in.vars.storeText(name.slot, field);
  else in.vars.store(name.slot, Value::ofNumber(textToNumber(field)));
}

}  // namespace

bool execInput(Interpreter& in, const InputStmt& s) {
  if (s.channel) return execInputFromChannel(in, s);
  if (in.batchMode) {
    // Batch mode never reads the console: names ending in a dollar sign get "test" and the others
    // "1", with no prompt shown.
    for (const NameRef& name : s.names) in.vars.storeText(name.slot, endsInDollar(name.name) ? "test" : "1");
    return false;
  }
  // Repeats, prompt included, until a line has enough fields for all names.
  while (true) {
    if (!s.prompt.empty()) in.console.WriteText(s.prompt, false);
    if (s.showQuestionMark) in.console.WriteText("? ", false);
    std::optional<std::string> line = in.console.ReadLine(!s.noNewline);
    if (!line) {
      // Nothing more will ever be typed: end the run instead of waiting forever.
      if (in.console.Column() > 0) in.console.WriteText("", true);
      in.errorMessage("Runtime error: Input ended while waiting for INPUT");
      in.runtimeErrorSeen = true;
      // The code below dereferences line, which is empty here, so this relies on halt not
      // returning.
      in.halt(1);
    }
    // A single text variable takes the line as typed, keeping the commas and quotes that
    // splitInputFields would remove.
    if (s.names.size() == 1 && endsInDollar(s.names[0].name)) {
      in.vars.storeText(s.names[0].slot, *line);
      return false;
    }
    std::vector<std::string> fields = splitInputFields(*line);
    // Nothing is stored until the count is known to suffice, so a short line changes no variable.
    // Surplus fields are dropped: 1,2,3 for two names stores 1 and 2.
    if (fields.size() >= s.names.size()) {
      for (size_t i = 0; i < s.names.size(); ++i) storeInputField(in, s.names[i], fields[i]);
      return false;
    }
    in.console.WriteText("?Redo from start", true);
  }
}

bool execCls(Interpreter& in) {
  if (!in.batchMode) in.console.ClearScreen();
  return false;
}

bool execColor(Interpreter& in, const TwoArgStmt& s) {
  // Kept in the interpreter as well as sent to the console, because each PRINT takes its starting
  // colours from there.
  in.textFg = colourArgument(evaluate(in, s.arg1.get()));
  if (s.arg2) {
    in.textBg = colourArgument(evaluate(in, s.arg2.get()));
    in.console.SetColors(in.textFg, in.textBg, false, false);
  } else {
    // in.textBg keeps its earlier value in this form, and later PRINT statements go on using it.
    in.console.SetColors(in.textFg, 0, false, true);
  }
  return false;
}

bool execInverse(Interpreter& in) {
  if (!in.batchMode) in.console.SetColors(0, 7, false, false);
  return false;
}

bool execNormal(Interpreter& in) {
  if (!in.batchMode) in.console.SetColors(7, 0, false, false);
  return false;
}

bool execLocate(Interpreter& in, const TwoArgStmt& s) {
  // Zero and negative positions become 1, and the upper bound makes the narrowing to int below
  // lossless.
  int64_t row = std::clamp<int64_t>(evaluateWhole(in, s.arg1.get()), 1, 1 << 20);
  int64_t col = std::clamp<int64_t>(evaluateWhole(in, s.arg2.get()), 1, 1 << 20);
  in.console.Locate(static_cast<int>(row), static_cast<int>(col));
  return false;
}

bool execBeep(Interpreter& in) {
  in.console.Beep();
  return false;
}

bool execSound(Interpreter& in, const TwoArgStmt& s) {
  int64_t frequency = evaluateWhole(in, s.arg1.get());
  int64_t duration = evaluateWhole(in, s.arg2.get());
  if (duration < 1) return false;
  // A frequency outside 37..32767 becomes a silent pause of the same length, so a frequency of 0
  // with duration 500 acts as a rest. The cap keeps the duration within an int.
  if (frequency >= 37 && frequency <= 32767) in.console.Tone(static_cast<int>(frequency), static_cast<int>(std::min<int64_t>(duration, 1 << 30)));
  else in.console.SleepMs(duration);
  return false;
}

bool execSleep(Interpreter& in, const ArgStmt& s) {
  if (s.arg) {
    // Evaluated in batch mode too, so a function called in the argument still has its effects;
    // only the wait is skipped.
    double ms = evaluateNumber(in, s.arg.get());
    if (ms > 0 && !in.batchMode) in.console.SleepMs(floorToInt64(ms));
  } else if (!in.batchMode) {
    in.console.WaitKey();
  }
  return false;
}

bool execAlert(Interpreter& in, const ArgStmt& s) {
  Value v = evaluate(in, s.arg.get());
  std::string text = v.isNumber() ? numberToText(v.number) : std::string(v.text());
  // Returns before WaitKey, since nobody may be there to press a key in a batch run.
  if (in.batchMode) {
    in.message("[ALERTA] " + text);
    return false;
  }
  in.console.Beep();
  in.console.WriteText("", true);
  in.console.SetColors(kWhite, kRed, false, false);
  in.console.WriteText(" [!] ALERTA: " + text + " ", true);
  in.console.SetColors(kWhite, 0, false, false);
  in.console.WriteText(" (Pulsa una tecla para continuar...)", true);
  in.console.WaitKey();
  return false;
}

bool execPlaySound(Interpreter& in, const TwoArgStmt& s) {
  std::string path(evaluate(in, s.arg1.get()).text());
  path = trimSpaces(path);
  std::string mode = s.arg2 ? nameKey(evaluate(in, s.arg2.get()).text()) : "sync";
  // An empty path means stop: it ends playback through both routes, the wave player and the media
  // device opened under the alias t_snd.
  if (path.empty()) {
    in.console.PlayWave(nullptr, WaveMode::Sync);
    in.console.MediaCommand("close t_snd");
    return false;
  }
  // The last four characters, dot included; a shorter path is used whole, because size() - 4 would
  // wrap around.
  std::string ext = nameKey(path.size() >= 4 ? path.substr(path.size() - 4) : path);
  if (ext == ".wav") {
    WaveMode waveMode = mode == "async" ? WaveMode::Async : mode == "loop" ? WaveMode::Loop : WaveMode::Sync;
    in.console.PlayWave(&path, waveMode);
    return false;
  }
  // The alias is shared by all clips, so one left open by an earlier async or loop call must be
  // closed before it can be opened again. The result is ignored, as there may be nothing to close.
  in.console.MediaCommand("close t_snd");
  if (in.console.MediaCommand("open \"" + path + "\" type mpegvideo alias t_snd") != 0) {
    in.errorMessage("Error playing audio file: " + path);
    return false;
  }
  std::string play = "play t_snd";
  // Any mode other than "loop" and "async", unknown words included, plays with "wait", so the
  // command returns only when the clip has ended.
  if (mode == "loop") play += " repeat";
  else if (mode != "async") play += " wait";
  in.console.MediaCommand(play);
  // Closing would cut off a clip still playing, so async and loop leave the device open until a
  // later call closes it.
  if (mode != "async" && mode != "loop") in.console.MediaCommand("close t_snd");
  return false;
}

bool execMatPrint(Interpreter& in, const MatPrintStmt& s) {
  std::string format = s.format ? std::string(evaluate(in, s.format.get()).text()) : "";
  const ArrayEntry* array = in.arrays.find(s.array.arrayId);
  if (!array) {
    in.errorMessage("Array not dimensioned: " + s.array.name);
    return false;
  }
  // Takes a 0-based offset into the flat storage, whatever the array's lower bounds are. The
  // format applies to numbers only; text elements ignore it.
  auto element = [&](int64_t offset) {
    if (array->isString) return array->texts[offset].str();
    double x = array->numbers[offset];
    return format.empty() ? numberToText(x) : formatUsingNumber(format, x);
  };
  if (array->dims == 1) {
    for (int64_t k = 0; k < array->count(); ++k) in.console.WriteText(element(k) + " ", false);
    in.console.WriteText("", true);
    return false;
  }
  int64_t columns = array->columns();
  for (int64_t row = 0; row < array->upper1 - array->lower1 + 1; ++row) {
    // Elements lie row by row: with 4 columns, row 2 and column 1 (both 0-based) is offset 2 * 4 +
    // 1 = 9. Each element, the last included, is followed by a tab.
    for (int64_t col = 0; col < columns; ++col) in.console.WriteText(element(row * columns + col) + "\t", false);
    in.console.WriteText("", true);
  }
  return false;
}

}  // namespace tarvik
