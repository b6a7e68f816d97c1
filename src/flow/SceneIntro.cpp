#include "flow/SceneIntro.h"

#include <algorithm>

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace hw {

void SceneIntro::Awake() {
    if (Logo) Logo->alpha = 0;
}

void SceneIntro::Update() {
    if (fAge >= kShowFor) return;
    fAge += Time::deltaTime();
    // Reaching the age exactly counts: a frame landing on 3.0 s must still move on.
    if (fAge >= kShowFor) {
        SceneManager::LoadScene("Town");
    } else if (fAge > kFadeInFrom && Logo) {
        Logo->alpha = std::min(1.0f, fAge - kFadeInFrom);
    }
}

}  // namespace hw
