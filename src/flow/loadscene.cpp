#include "flow/loadscene.h"

#include "flow/CloudCover.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/CanvasGroup.h"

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
    ShowCanvas(false);
    clouds::Clear(cloudAnim.get(), kClearTime);
    showCanvas_ = StartRoutine(ShowCanvasAfterClear());
}

void loadscene::OnDestroy() {
    if (ins == this) ins = nullptr;
}

Routine loadscene::ShowCanvasAfterClear() {
    // Real time, like the clouds' tweens, so the interface returns as they part.
    co_await WaitForSecondsRealtime(kClearTime);
    showCanvas_ = 0;
    ShowCanvas(true);
}

void loadscene::ShowCanvas(bool shown) {
    // Hidden through its group rather than switched off: the scene's own components look their
    // labels up by path while it wakes, and a switched-off interface cannot be found.
    GameObject* canvas = canvasobj.get();
    if (!canvas) return;
    CanvasGroup* group = canvas->GetComponent<CanvasGroup>();
    if (!group) group = canvas->AddComponent<CanvasGroup>();
    group->alpha = shown ? 1.0f : 0.0f;
    group->interactable = shown;
    group->blocksRaycasts = shown;
}

bool loadscene::interfaceShown() const {
    const GameObject* canvas = canvasobj.get();
    return canvas && canvas->activeInHierarchy() && CanvasGroup::AlphaAt(canvas) > 0 &&
           CanvasGroup::BlocksRaycastsAt(canvas);
}

void loadscene::loadSceneWithFade(const std::string& sceneName) {
    if (leaving_) return;
    leaving_ = true;
    // Leaving while the clouds still part: the interface stays hidden under the new cover.
    if (showCanvas_) StopRoutine(showCanvas_);
    showCanvas_ = 0;
    ShowCanvas(false);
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
        showCanvas_ = StartRoutine(ShowCanvasAfterClear());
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
