#pragma once
// The cloud fade between town and battle. loadSceneWithFade(name) hides the scene's interface,
// draws the clouds in over 0.6 s and then loads `name`; the scene it loads opens under the
// clouds, which clear in 1.4 s, and shows its interface again once they have.
//
//   loadscene::LoadWithFade("Battle");   // through the scene's fade, or a plain load without one
//
// A scene reached any other way (the logo screen's plain load, a direct start) shows its
// interface at once. Once started a fade cannot be called off; a second request during the
// cover is ignored, so the first requested scene is the one that loads.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hw {

class GameObject;

class loadscene : public Component {
    HW_COMPONENT(loadscene)
  public:
    static loadscene* ins;
    Ref<GameObject> canvasobj;  // the scene's interface
    Ref<GameObject> cloudAnim;  // the clouds: a canvas over everything else
    static constexpr float kCoverTime = 0.6f;
    static constexpr float kClearTime = 1.4f;

    void loadSceneWithFade(const std::string& sceneName);
    // Through the running scene's fade; a scene without one loads plainly.
    static void LoadWithFade(const std::string& sceneName);

    // The fade of the running scene over its interface `canvas` (may be none).
    static loadscene* CreateInScene(GameObject* canvas);

    // This scene was entered through a fade and opened under the clouds.
    bool arrivedByFade() const { return arrived_; }
    // A fade out of this scene is under way.
    bool leaving() const { return leaving_; }
    // The scene's interface is shown and takes pointers (it is hidden while the clouds are up).
    bool interfaceShown() const;

    void Awake() override;
    void OnDestroy() override;

    // Forgets a fade in progress (a fresh start of the program, and tests).
    static void ResetStatics() { requested_.clear(); }

  private:
    Routine LoadAfterCover(std::string sceneName);
    Routine ShowCanvasAfterClear();
    void ShowCanvas(bool shown);

    // The scene a fade is loading, carried across the change so that it opens covered.
    static std::string requested_;
    bool arrived_ = false;
    bool leaving_ = false;
    RoutineId showCanvas_ = 0;  // the interface's return after a clear, while pending
};

}  // namespace hw
