#pragma once
// The command line: usage text, banner, loading, one script run, exit status.
#include <string>
#include <string_view>
#include <vector>

#include "devices/console.h"

namespace tarvik {

int runCommandLine(int argc, char** argv);

// The whole driver over the arguments after the program name, writing to the
// given console. Returns the exit status: 0, 1 when the script cannot be
// read, or whatever the script run returns.
int runDriver(const std::vector<std::string>& args, Console& console);

// One script run over the import-expanded source. Returns the exit status:
// 0, the code given to SYSTEM, or 1 after syntax errors or a runtime error.
// When syntaxErrorsSeen is given it tells whether the parse found any.
int runScript(std::string_view source, Console& console, bool batchMode,
              bool* syntaxErrorsSeen = nullptr);

}  // namespace tarvik
