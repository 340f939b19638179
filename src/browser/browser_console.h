#pragma once
#include <memory>

#include "devices/console.h"

namespace tarvik {

// The console of the page: on the page's terminal (an 80 by 25 console with
// colours, cursor moves and line editing), or, for checking transcripts,
// plain text with the input given in advance, as with a pipe.
std::unique_ptr<Console> makeBrowserConsole(bool onPageTerminal);

}  // namespace tarvik
