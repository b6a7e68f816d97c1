#pragma once
// Plays a `--input` script in the game's own host, offscreen, the way a player's taps reach the
// game. `look` runs after the script's end while the game's objects are still there.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/GameSetup.h"
#include "platform/host/AppHost.h"

namespace hw::test {

// Plays the script at `scriptPath` on the data folder `data`, starting in `scene`.
inline void PlayScript(const std::string& scriptPath, const std::string& data,
                       const std::function<void()>& look, const std::string& scene = "Town") {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(ParseAppOptions({"--input", scriptPath, "--offscreen", "--data", data}, o, error))
        << error;
    AppHost host(o);
    RegisterGameComponents();
    RegisterGameScenes();
    ASSERT_EQ(host.Run(scene), 0);
    look();
}

}  // namespace hw::test
