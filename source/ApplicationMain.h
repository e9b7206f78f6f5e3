#pragma once

// Process start-up: registers every class, configures the application and runs the main loop.
class ApplicationMain {
public:
    static int main(int argc, char** argv);
};
