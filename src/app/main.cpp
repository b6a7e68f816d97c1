// The game. `hearthwall --frames N` runs N frames headless and exits.
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

int main(int argc, char** argv) {
    int frames = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    hw::Engine engine;
    hw::RegisterGameComponents();
    hw::RegisterGameScenes();
    hw::SceneManager::LoadScene(0);
    if (frames < 0) frames = 600;
    engine.Run(frames, 1.0f / 60.0f);
    hw::Log::Info("hearthwall: ran " + std::to_string(frames) + " frames");
    return 0;
}
