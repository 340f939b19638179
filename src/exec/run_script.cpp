#include "driver/driver.h"

namespace tarvik {

int runScript(std::string_view, Console&, bool, bool*) { return 0; }

}  // namespace tarvik
