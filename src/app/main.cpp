// The game. `hearthwall --frames N` runs N frames headless and exits; `--screenshot FILE`
// renders offscreen and writes a PNG (see AppHost for every option).
#include <cstdio>
#include <string>
#include <vector>

#include "app/DemoScene.h"
#include "app/GameSetup.h"
#include "app/StartFailure.h"
#include "platform/host/AppHost.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    hw::AppOptions options;
    std::string error;
    if (!hw::ParseAppOptions(args, options, error)) {
        if (error != "help") std::fprintf(stderr, "hearthwall: %s\n", error.c_str());
        std::fputs(hw::AppUsage().c_str(), error == "help" ? stdout : stderr);
        return error == "help" ? 0 : 2;
    }
    hw::AppHost host(options);
    hw::RegisterGameComponents();
    hw::RegisterGameScenes();
    hw::RegisterDemoScene();
    hw::InstallStartFailureScreen();
    // `--scene Demo` shows the drawing demo instead.
    const int code = host.Run(hw::StartScene(options));
    // The window showed why the game could not start; the exit code says so too.
    return code == 0 && hw::StartFailed() ? 1 : code;
}
