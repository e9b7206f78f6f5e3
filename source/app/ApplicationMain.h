#pragma once
#include "app/ManifestResources.h"
#include "engine/dyn/TypeInfo.h"
#include "engine/gfx/Window.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

// Process start-up: registers every class, configures the application and runs the main loop.
class ApplicationMain {
    TALVI_REFLECT_STRUCT(ApplicationMain)

  public:
    // The process entry's body: any error that escapes start-up or the loop ends here with an "Error"
    // box and exit code -1.
    static int main(int argc, char** argv);
    // Configures the application, loads the libraries, starts the game and runs the loop until it ends.
    static int create(const StartupConfig* config);
    // Everything of create before the loop (also used by tests that drive frames themselves).
    static void setup(const StartupConfig* config);
    static void start();

    static const std::vector<std::pair<std::string, std::string>>& metaValues();
    static talvi::WindowAttributes windowAttributes();

    // Text of an uncaught error ("null" for a null error).
    static std::string errorText(std::exception_ptr error);
    static int reportUncaught(std::exception_ptr error);

    // Progress of the preloader: libraries loaded so far, total.
    static std::pair<int, int> preloadProgress;
};
