// The glint program: the game in a window, headless runs and demos, and level validation.
#include "app/command_line.h"
#include "platform/scene/log.h"

int main(int argc, char** argv) {
    glint::Log::InstallStderrSink();
    return glint::RunCommandLine(argc, argv);
}
