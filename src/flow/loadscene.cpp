#include "flow/loadscene.h"

#include "flow/CloudCover.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace hw {

loadscene* loadscene::ins = nullptr;
std::string loadscene::requested_;

loadscene* loadscene::CreateInScene(GameObject* canvas) {
    GameObject* go = GameObject::Create("loadscene");
    go->SetActive(false);  // wired before it wakes
    loadscene* fade = go->AddComponent<loadscene>();
    fade->canvasobj = canvas;
    fade->cloudAnim = clouds::MakeCover();
    go->SetActive(true);
    return fade;
}

void loadscene::Awake() {
    SetInstance(ins, this);
    arrived_ = !requested_.empty() && requested_ == SceneManager::activeSceneName();
    requested_.clear();
    if (!arrived_) return;
    // Timed from the moment the scene is there, not from its first frame.
    if (canvasobj) canvasobj->SetActive(false);
    clouds::Clear(cloudAnim.get(), kClearTime);
    StartRoutine(ShowCanvasAfterClear());
}

void loadscene::OnDestroy() {
    if (ins == this) ins = nullptr;
}

Routine loadscene::ShowCanvasAfterClear() {
    // Real time, like the clouds' tweens, so the interface returns as they part.
    co_await WaitForSecondsRealtime(kClearTime);
    if (canvasobj) canvasobj->SetActive(true);
}

void loadscene::loadSceneWithFade(const std::string& sceneName) {
    if (leaving_) return;
    leaving_ = true;
    if (canvasobj) canvasobj->SetActive(false);
    clouds::Cover(cloudAnim.get(), kCoverTime);
    StartRoutine(LoadAfterCover(sceneName));
}

Routine loadscene::LoadAfterCover(std::string sceneName) {
    co_await WaitForSecondsRealtime(kCoverTime);
    if (SceneManager::BuildIndexOf(sceneName) < 0) {
        // Nothing to go to: open up again rather than leave the player under the clouds.
        Log::Error("loadscene: there is no scene '" + sceneName + "'");
        leaving_ = false;
        clouds::Clear(cloudAnim.get(), kClearTime);
        StartRoutine(ShowCanvasAfterClear());
        co_return;
    }
    requested_ = sceneName;
    SceneManager::LoadScene(sceneName);
}

void loadscene::LoadWithFade(const std::string& sceneName) {
    if (ins && !ins->isDestroying())
        ins->loadSceneWithFade(sceneName);
    else
        SceneManager::LoadScene(sceneName);
}

}  // namespace hw
