#pragma once
// The command line: usage text, banner, loading, one script run, exit status.
#include <string_view>

#include "devices/console.h"

namespace tarvik {

int runCommandLine(int argc, char** argv);

// One script run over the import-expanded source. Returns the exit status:
// 0, the code given to SYSTEM, or 1 after syntax errors or a runtime error.
int runScript(std::string_view source, Console& console, bool batchMode, bool* syntaxErrorsSeen = nullptr);

}  // namespace tarvik
