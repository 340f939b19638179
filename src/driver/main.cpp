#include "driver/driver.h"

int main(int argc, char** argv) { return tarvik::runCommandLine(argc, argv); }
