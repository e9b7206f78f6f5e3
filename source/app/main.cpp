/*
 * Enters the program and returns ApplicationMain::main's result as the exit code.
 */
#include "app/ApplicationMain.h"

int main(int argc, char** argv) {
    return ApplicationMain::main(argc, argv);
}
