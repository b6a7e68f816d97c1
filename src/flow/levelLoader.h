#pragma once
// The loading screen: half a second after it starts it loads the scene with build index
// `gotoscene` in the background and shows the progress on its bar and as "42%". A button
// elsewhere restarts the game through it with loadscene(index).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hw {

class Image;
class Text;

class levelLoader : public Component {
    HW_COMPONENT(levelLoader)
  public:
    Ref<Image> progressbar;  // its fill shows the progress
    Ref<Text> loadtext;
    // The build index the loading screen loads next; kept across the change to the loading
    // screen itself.
    static int gotoscene;
    static constexpr int kDefaultScene = 1;
    static constexpr float kWait = 0.5f;

    // Back to 0 %, then to the loading screen after half a second, which loads `sceneIndex`.
    void loadscene(int sceneIndex);

    void Start() override;

    // Back to the default (a fresh start of the program, and tests).
    static void ResetStatics() { gotoscene = kDefaultScene; }

  private:
    Routine LoadNext();
    Routine LoadLoadingScreen();
    void ShowProgress(float progress);
};

}  // namespace hw
