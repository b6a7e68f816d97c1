// The town's answer to the player: what a press, tap, long press and drag do to buildings, what
// the screen buttons open, and how an attack is launched.
#include <algorithm>
#include <cmath>
#include <limits>

#include "camera/BECameraRTS.h"
#include "definitions/PrefKeys.h"
#include "definitions/TBDatabase.h"
#include "flow/audioManager.h"
#include "flow/loadscene.h"
#include "grid/BEGround.h"
#include "localisation/Localisation.h"
#include "online/tablecontroler.h"
#include "platform/core/GameObject.h"
#include "platform/render/GroundQuad.h"
#include "town/Building.h"
#include "town/BuildingLook.h"
#include "town/SceneTown.h"
#include "ui/BETween.h"
#include "ui/GameUI.h"
#include "ui/UICommand.h"
#include "ui/UIOption.h"
#include "ui/UIShop.h"
#include "ui/alert.h"

namespace hw {

namespace {

constexpr int kWarCost[] = {20, 50, 100, 150, 300, 500};
constexpr float kGridFade = 0.1f;
constexpr float kGridAlpha = 0.3f;
constexpr float kBubbleHeight = 2.6f;  // the collect bubble of the building's label
constexpr float kBubbleRadius = 0.8f;
constexpr float kMinHeight = 0.3f;  // flat scenery can still be tapped

// Where a ray enters an axis-aligned box, or a negative number when it misses.
float RayBox(const Ray& ray, Vec3 lo, Vec3 hi) {
    float t0 = 0, t1 = std::numeric_limits<float>::max();
    for (int a = 0; a < 3; ++a) {
        const float d = ray.direction[a];
        if (std::abs(d) < 1e-8f) {
            if (ray.origin[a] < lo[a] || ray.origin[a] > hi[a]) return -1;
            continue;
        }
        float n = (lo[a] - ray.origin[a]) / d, f = (hi[a] - ray.origin[a]) / d;
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n);
        t1 = std::min(t1, f);
        if (t0 > t1) return -1;
    }
    return t0;
}

// Where a ray enters a ball, or a negative number when it misses.
float RayBall(const Ray& ray, Vec3 centre, float radius) {
    const Vec3 d = glm::normalize(ray.direction);
    const Vec3 oc = ray.origin - centre;
    const float b = glm::dot(oc, d);
    const float disc = b * b - (glm::dot(oc, oc) - radius * radius);
    if (disc < 0) return -1;
    const float t = -b - std::sqrt(disc);
    return t >= 0 ? t / glm::length(ray.direction) : -1;
}

// How high a building's model stands: the top of its tallest box or roof.
float ModelHeight(const Building& b) {
    return std::max(kMinHeight, look::ModelTop(b.goCenter.get(), b.transform().position().y));
}

// A building's tap box: its footprint, as tall as its model stands; a producer's collect bubble
// over it counts too.
float HitBuilding(const Ray& ray, const Building& b, const BEGround& g) {
    const Vec3 c = b.transform().position();
    const Vec2 half = b.tileSize * g.UnitSize * 0.5f;
    const float height = ModelHeight(b);
    float t = RayBox(ray, {c.x - half.x, 0, c.z - half.y}, {c.x + half.x, height, c.z + half.y});
    if (t < 0 && b.Collectable) t = RayBall(ray, c + Vec3(0, kBubbleHeight, 0), kBubbleRadius);
    return t;
}

// While a building is dragged the camera stays where it is.
void SetCameraPanning(bool on) {
    if (BECameraRTS* cam = BECameraRTS::instance) {
        cam->camPanningUse = on;
        cam->InertiaUse = on;
    }
}

// The ground's grid display, shown while a building is dragged.
void FadeGrid(BEGround* g, float from, float to, float time) {
    if (!g) return;
    GameObject* grid = g->gameObject()->FindChild("GridDisplay");
    if (!grid) {
        grid = GameObject::Create("GridDisplay", g->gameObject());
        grid->transform().setLocalPosition(Vec3(0, 0.003f, 0));
        auto* quad = grid->AddComponent<GroundQuad>();
        quad->size = Vec2(static_cast<float>(g->width()), static_cast<float>(g->height()));
        quad->gridX = g->width();
        quad->gridZ = g->height();
        quad->sortingOrder = -5;
    }
    auto* quad = grid->GetComponent<GroundQuad>();
    if (!quad) return;
    // A faint white wash with white tile lines, both at the tween's opacity.
    auto apply = [quad = Ref<GroundQuad>(quad)](float a) {
        if (!quad) return;
        quad->setColor(Color(1, 1, 1, a * 0.25f));
        quad->gridColor = Color(1, 1, 1, a);
    };
    apply(from);
    BETween* t = BETween::alpha(grid, time, from, to);
    t->onUpdate = [apply, from, to](float r) { apply(from + (to - from) * r); };
    t->onFinish = [apply, to] { apply(to); };
}

void ShowOptions() {
    UIOption::Show();
}

// The league dialog; a town built without it (headless) says the league is not there.
void ShowLeague() {
    if (tablecontroler::Show()) return;
    ui::Ask({Localisation::GetString("league_coming_soon"),
             Localisation::GetString("button_league"), Localisation::GetString("button_ok"), ""},
            {});
}

void LoadBattle() {
    loadscene::LoadWithFade("Battle");
}

}  // namespace

int SceneTown::WarCost(int townHallLevel) {
    const int last = static_cast<int>(std::size(kWarCost));
    return kWarCost[std::clamp(townHallLevel, 1, last) - 1];
}

int SceneTown::TownHallLevel() const {
    BEGround* g = Ground();
    if (!g || g->Buildings.empty() || g->Buildings[0].empty() || !g->Buildings[0].front()) return 1;
    return g->Buildings[0].front()->Level;
}

// --- gestures ----------------------------------------------------------------------------------

Building* SceneTown::sendraycast(const Ray& ray) const {
    BEGround* g = Ground();
    if (!g) return nullptr;
    Building* selected = BEGround::buildingSelected.get();
    if (selected && HitBuilding(ray, *selected, *g) >= 0) return selected;
    Building* best = nullptr;
    float bestT = std::numeric_limits<float>::max();
    for (Building* b : g->AllBuildings()) {
        if (b == selected || b->isDestroying()) continue;
        const float t = HitBuilding(ray, *b, *g);
        if (t >= 0 && t < bestT) {
            bestT = t;
            best = b;
        }
    }
    return best;
}

void SceneTown::OnTouchDown(Ray ray) {
    LongPressed = false;
    MouseClickedBuilding = sendraycast(ray);
}

void SceneTown::OnTouchUp(Ray) {}

void SceneTown::OnTouch(Ray ray) {
    BEGround* g = Ground();
    if (!g) return;
    Building* selected = BEGround::buildingSelected.get();
    Building* hit = sendraycast(ray);
    if (!selected) {
        if (!hit || hit->HasCompletedWork() || LongPressed) return;
        g->BuildingSelect(hit);
        return;
    }
    // Releasing the long press that selected it keeps it selected.
    if (LongPressed && hit == selected) return;
    if (MouseClickedBuilding.get() != selected && selected->OnceLanded) g->BuildingLandUnselect();
    if (hit && !hit->HasCompletedWork()) g->BuildingSelect(hit);
}

void SceneTown::OnLongPress(Ray ray) {
    LongPressed = true;
    BEGround* g = Ground();
    if (!g || BEGround::buildingSelected) return;
    Building* hit = sendraycast(ray);
    if (hit && !hit->HasCompletedWork()) g->BuildingSelect(hit);
}

void SceneTown::OnDragStart(Ray) {
    Building* selected = BEGround::buildingSelected.get();
    if (!selected || MouseClickedBuilding.get() != selected) return;
    SetCameraPanning(false);
    if (!selected->IsScenery()) FadeGrid(Ground(), 0, kGridAlpha, kGridFade);
}

void SceneTown::OnDrag(Ray ray) {
    Building* selected = BEGround::buildingSelected.get();
    BEGround* g = Ground();
    if (!g || !selected || MouseClickedBuilding.get() != selected || selected->IsScenery()) return;
    const float denom = glm::dot(ray.direction, g->xzPlaneNormal);
    if (std::abs(denom) < 1e-6f) return;
    const float t = -glm::dot(ray.origin, g->xzPlaneNormal) / denom;
    if (t < 0) return;
    selected->Move(ray.GetPoint(t));
}

void SceneTown::OnDragEnd(Ray) {
    Building* selected = BEGround::buildingSelected.get();
    BEGround* g = Ground();
    if (selected && g) {
        SetCameraPanning(true);
        if (MouseClickedBuilding.get() == selected) {
            if (!selected->IsScenery()) FadeGrid(g, kGridAlpha, 0, kGridFade);
            if (selected->Landable && selected->OnceLanded) g->BuildingLand();
        }
    }
    MouseClickedBuilding.reset();
}

void SceneTown::OnMouseWheel(float) {}

// --- screen buttons -------------------------------------------------------------------------

void SceneTown::OnButtonShop() {
    BEGround* g = Ground();
    if (Building* selected = BEGround::buildingSelected.get(); selected && g) {
        if (!selected->OnceLanded) g->BuildingDelete(selected);
        g->BuildingLandUnselect();
        UICommand::Hide();
    }
    audioManager::play("uiClick");
    UIShop::Show(ShopType::Normal);
    okclick = true;
}

void SceneTown::OnButtonGemShop() {
    audioManager::play("uiClick");
    UIShop::Show(ShopType::InApp);
    okclick = true;
}

void SceneTown::OnButtonHouse() {
    audioManager::play("uiClick");
    UIShop::Show(ShopType::House);
    okclick = true;
}

void SceneTown::OnButtonOption() {
    audioManager::play("uiClick");
    ShowOptions();
}

void SceneTown::OnButtonLeags() {
    audioManager::play("uiClick");
    ShowLeague();
}

// --- the attack ---------------------------------------------------------------------------------

void SceneTown::cucWarCost() {
    prefs::warcost.Set(static_cast<float>(WarCost(TownHallLevel())));
    prefs::towngold.Set(static_cast<int>(Gold.Target()));
}

void SceneTown::OnButtonAttack(int type) {
    BEGround* g = Ground();
    if (prefs::tutfinished.Get() != 3 && type == 1) {
        // Only troops standing in the camps go to battle, not those still in training.
        int inCamps = 0;
        if (g)
            for (Building* camp : g->AllBuildings())
                if (camp && camp->Type == Building::kArmyCamp)
                    inCamps += camp->GetUnitHousingSpaceTotal();
        if (inCamps <= 0) {
            alert::showalert(Localisation::GetString("alarm_need_more_army"));
            return;
        }
        const float cost = prefs::warcost.Get(0);
        if (cost > Gold.Target()) {
            alert::GemResource(0, static_cast<int>(cost));
            return;
        }
    }
    audioManager::play("uiClick");
    prefs::aitype.Set(type);
    prefs::townlevel.Set(TownHallLevel());
    const auto gold = static_cast<std::int64_t>(Gold.Max());
    const auto elixir = static_cast<std::int64_t>(Elixir.Max());
    prefs::maxcapacity.Set(static_cast<int>((gold + elixir) / 2));
    Save();
    LoadBattle();
}

}  // namespace hw
