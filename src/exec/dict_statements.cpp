// DICT, DSET, DDEL/KEYREMOVE, DCLEAR and DKEYS.
#include <string>

#include "numeric/convert.h"
#include "eval/evaluator.h"
#include "exec/handlers.h"
#include "runtime/interpreter.h"

namespace tarvik {

bool execDictOp(Interpreter& in, const DictOpStmt& s) {
  const std::string& name = s.dictName;
  switch (s.op) {
    case 0: in.dicts.defineDict(name); return false;
    case 1: {
      // The key is the text field of its value: a numeric key is the empty text.
      Value key = evaluate(in, s.key.get());
      Value value = evaluate(in, s.value.get());
      DictStore::Entry* dict = in.dicts.findDict(name);
      if (!dict) {
        in.runtimeError("Dictionary not defined in DSET: " + name);
        return true;
      }
      dict->table.set(key.text(), valueToText(value));
      return false;
    }
    case 2: {
      Value key = evaluate(in, s.key.get());
      in.dicts.removeKey(name, key.text());
      return false;
    }
    case 3: in.dicts.clearDict(name); return false;
    case 4:
      if (in.dicts.listKeys(name, s.dest.name, in.arrays)) return false;
      // listKeys has printed why.
      in.runtimeErrorSeen = true;
      in.stop();
      return true;
    default: return false;
  }
}

}  // namespace tarvik
