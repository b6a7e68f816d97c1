/*
 * Carries a scene change through the loading screen. loadscene() leaves the index in the static
 * gotoscene and loads scene 0; there the screen's own loader runs LoadNext() from Start, which
 * checks the index and polls the background load once a frame.
 */
#include "flow/levelLoader.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hw {

int levelLoader::gotoscene = levelLoader::kDefaultScene;

void levelLoader::Start() {
    StartRoutine(LoadNext());
}

void levelLoader::ShowProgress(float progress) {
    if (progressbar) progressbar->setFillAmount(progress);
    // Rounded to the nearest whole number: 0.426 shows as "43%".
    if (loadtext) loadtext->setText(std::to_string(std::lround(progress * 100.0f)) + "%");
}

Routine levelLoader::LoadNext() {
    ShowProgress(0);
    co_await WaitForSeconds(kWait);
    // A copy, so the fallback below leaves gotoscene itself unchanged.
    int target = gotoscene;
    // The loading screen loading itself (or nothing) would never end.
    if (target <= 0 || target >= SceneManager::sceneCount()) {
        Log::Warning("levelLoader: there is no scene " + std::to_string(target) +
                     " to load; loading " + std::to_string(kDefaultScene) + " instead");
        target = kDefaultScene;
    }
    auto op = SceneManager::LoadSceneAsync(target);
    while (!op->isDone) {
        ShowProgress(op->progress);
        co_await NextFrame{};
    }
}

void levelLoader::loadscene(int sceneIndex) {
    ShowProgress(0);
    gotoscene = sceneIndex;
    StartRoutine(LoadLoadingScreen());
}

Routine levelLoader::LoadLoadingScreen() {
    co_await WaitForSeconds(kWait);
    SceneManager::LoadScene(0);
}

}  // namespace hw
