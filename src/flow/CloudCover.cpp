#include "flow/CloudCover.h"

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Builders.h"
#include "ui/BETween.h"

namespace hw::clouds {
namespace {

// The cover draws over every interface canvas of a scene.
constexpr int kSortingOrder = 1000;
// How far to the side a puff waits before it slides in, in canvas units.
constexpr float kOffstage = 1500;

struct Puff {
    Vec2 home;  // from the screen centre, canvas units
    float size;
};
// Big puffs in three rows and a few between them, overlapping so that no sky shows through
// on any screen shape from 4:3 to 21:9.
constexpr Puff kPuffs[] = {
    {{-620, 260}, 420},  {{-210, 300}, 460},  {{210, 270}, 440},  {{620, 300}, 430},
    {{-700, 0}, 460},    {{-280, 20}, 520},   {{160, -10}, 540},  {{600, 20}, 480},
    {{-560, -280}, 470}, {{-120, -300}, 500}, {{330, -270}, 480}, {{760, -250}, 420},
};
constexpr Color kSky{0.86f, 0.91f, 0.97f, 1};
constexpr Color kCloud{1, 1, 1, 1};
constexpr Color kShade{0.90f, 0.93f, 0.98f, 1};

// Puffs left of the centre come from the left, the others from the right.
Vec2 Offstage(const Puff& p) {
    return p.home + Vec2(p.home.x < 0 ? -kOffstage : kOffstage, 0);
}

void MakePuff(GameObject* parent, int index, const Puff& p) {
    GameObject* puff = ui::MakeObject(parent, "Cloud " + std::to_string(index),
                                      ui::Centered({p.size, p.size}, p.home));
    const float s = p.size;
    // A shaded body and two lobes make a cloud of three discs.
    ui::MakePanel(puff, "Body", ui::Centered({s, s * 0.62f}, {0, -s * 0.12f}), kShade, s * 0.31f);
    ui::MakePanel(puff, "Lobe", ui::Centered({s * 0.62f, s * 0.62f}, {-s * 0.14f, s * 0.1f}),
                  kCloud, s * 0.31f);
    ui::MakePanel(puff, "Lobe2", ui::Centered({s * 0.5f, s * 0.5f}, {s * 0.2f, s * 0.02f}), kCloud,
                  s * 0.25f);
}

GameObject* PuffAt(GameObject* cover, int index) {
    Transform* t = cover->transform().Find("Cloud " + std::to_string(index));
    return t ? t->gameObject() : nullptr;
}

void SetAlpha(GameObject* cover, float alpha) {
    if (auto* group = cover->GetComponent<CanvasGroup>()) group->alpha = alpha;
}

// The tweens of the cover's last cover or clear. A new one stops them: a clear still running
// under a cover would switch the clouds off when it ends.
std::vector<Ref<BETween>>& Running() {
    static std::vector<Ref<BETween>> running;
    return running;
}

void StopRunning() {
    for (Ref<BETween>& t : Running())
        if (t) t->Clear();
    Running().clear();
}

BETween* Track(BETween* t) {
    Running().push_back(t);
    return t;
}

}  // namespace

GameObject* MakeCover() {
    Canvas* canvas = ui::MakeCanvas("CloudCover", kSortingOrder);
    GameObject* cover = canvas->gameObject();
    cover->AddComponent<CanvasGroup>();
    // The sky also keeps taps from reaching the scene while it is covered.
    ui::MakeBackdrop(cover, "Sky", kSky);
    int i = 0;
    for (const Puff& p : kPuffs) MakePuff(cover, i++, p);
    cover->SetActive(false);
    return cover;
}

void Cover(GameObject* cover, float seconds) {
    if (!cover) return;
    StopRunning();
    // Tweens take their first step next frame: start from where they start now.
    cover->SetActive(true);
    SetAlpha(cover, 0);
    Track(BETween::alpha(cover, seconds, 0, 1));
    int i = 0;
    for (const Puff& p : kPuffs)
        if (GameObject* puff = PuffAt(cover, i++)) {
            ui::RectOf(puff)->setAnchoredPosition(Offstage(p));
            Track(BETween::anchoredPosition(puff, seconds, Offstage(p), p.home))->method =
                BETweenMethod::easeOut;
        }
}

void Clear(GameObject* cover, float seconds) {
    if (!cover) return;
    StopRunning();
    cover->SetActive(true);
    SetAlpha(cover, 1);
    BETween* fade = Track(BETween::alpha(cover, seconds, 1, 0));
    fade->method = BETweenMethod::easeIn;
    fade->onFinish = [cover = Ref<GameObject>(cover)] {
        if (cover) cover->SetActive(false);
    };
    int i = 0;
    for (const Puff& p : kPuffs)
        if (GameObject* puff = PuffAt(cover, i++)) {
            ui::RectOf(puff)->setAnchoredPosition(p.home);
            Track(BETween::anchoredPosition(puff, seconds, p.home, Offstage(p)))->method =
                BETweenMethod::easeIn;
        }
}

}  // namespace hw::clouds
