#pragma once
// The game clock: turns the engine's frame time into the town's time step. It multiplies by the
// speed multiplier of a running speed-up and adds, once, the time the application spent paused
// or closed, so that production, building timers and training catch up.
#include <string>

#include "platform/core/Component.h"
#include "platform/io/Culture.h"

namespace hw {

class BETime : public Component {
    HW_COMPONENT(BETime)
  public:
    static BETime* instance;
    // Seconds since the town file was written; set by the town's load, consumed by the next
    // frame. A negative value (the clock went back) is ignored and stays.
    static double timeAfterLastRun;
    // The game time step of this frame; every town timer reads it.
    static float deltaTime;
    // Length of the last pause; consumed by the next frame.
    static float PausedTime;
    static bool bInitialized;

    int xtime = 1;  // speed multiplier as last read from the store

    // Now on the clock-independent UTC source.
    static DateTime getrealtime();
    // Reads the speed multiplier from the store.
    int getcurx();

    // The platform's pause / resume notification.
    void OnApplicationPause(bool paused) override;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Clears the statics that outlive scenes (a fresh start of the program, and tests).
    static void ResetStatics();
};

// A text carried across scene changes: the battle shows it as the opponent's name and uses it as
// its file name.
struct DataOverScene {
    static std::string BaseName;
};

}  // namespace hw
