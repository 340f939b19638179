// The browser build's entry point. The page runs the interpreter in a Web
// Worker, which puts the script and the session's files into the in-memory
// file system and calls tarvik_run with the command line, one argument a
// line; the usual driver does the rest.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <iostream>
#include <sstream>

#include "browser/browser_console.h"
#include "driver/driver.h"

extern "C" EMSCRIPTEN_KEEPALIVE int tarvik_run(const char* argumentLines, int onPageTerminal) {
  std::vector<std::string> args;
  std::istringstream lines(argumentLines);
  for (std::string arg; std::getline(lines, arg);) args.push_back(arg);
  std::unique_ptr<tarvik::Console> console = tarvik::makeBrowserConsole(onPageTerminal != 0);
  int status = tarvik::runDriver(args, *console);
  console.reset();  // leaves the terminal in its default colours
  std::cout.flush();
  std::cerr.flush();
  return status;
}

// tarvik_run as the function-table entry that a browser with JSPI wraps to
// run it on a stack that can be suspended (web/src/worker.js).
extern "C" EMSCRIPTEN_KEEPALIVE intptr_t tarvik_run_address() { return reinterpret_cast<intptr_t>(&tarvik_run); }
