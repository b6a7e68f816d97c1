#pragma once
// Feeds InputState once per frame. OnFrameBegin first ends the previous frame's edges
// (InputState::BeginFrame, which also applies injected events), then, when SDL video is up and
// pumping is on, reads the SDL event queue: mouse, wheel, fingers (normalised positions times
// the window size), keys (Escape and the Android back key both count as back), typed text,
// window size changes (to hw::Screen, with the drawable size for high-DPI screens) and the quit
// request (to Engine::RequestQuit).
//
// The application host adds one to the engine; tests either add one with pumping off or let
// the hw::inject helpers attach a headless one. A new InputSystem starts from a clean state.
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"

namespace hw {

class InputSystem : public EngineSystem {
  public:
    explicit InputSystem(bool pumpSdlEvents = true);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void OnFrameBegin() override;

    // Read the SDL queue when SDL video is initialised (off: injected events only).
    bool pumpSdlEvents;

  private:
    void PumpSdl();
    int FingerSlot(std::int64_t sdlFinger, bool allocate);
    void FreeFinger(std::int64_t sdlFinger);

    // SDL finger ids are arbitrary 64-bit numbers; the game sees small ids 0, 1, 2 … as on a
    // phone, the lowest free one for each new finger.
    struct FingerMap {
        std::int64_t sdl;
        int id;
    };
    std::vector<FingerMap> fingers_;
};

}  // namespace hw
