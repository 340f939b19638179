#include "driver/driver.h"

namespace tarvik {

int runCommandLine(int, char**) { return 0; }

}  // namespace tarvik
