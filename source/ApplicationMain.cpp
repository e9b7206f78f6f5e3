/*
 * Returns 0 at once and ignores both of its arguments.
 */
#include "ApplicationMain.h"

int ApplicationMain::main(int, char**) { return 0; }
