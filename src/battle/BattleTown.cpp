#include "battle/BattleTown.h"

#include "battle/BEHealth.h"
#include "definitions/BuildingDef.h"
#include "definitions/BuildingType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "town/Building.h"

namespace hw::battletown {

void Prepare(Building& b) {
    GameObject* model = b.goCenter.get();
    if (!model || !b.bt || b.bt->Category == TargetType::Deco) return;
    const bool wall = b.Type == Building::kWall;
    model->setTag("Building");
    if (wall) model->setLayer(kWallLayer);
    BoxCollider* box = model->GetComponent<BoxCollider>();
    if (!box) box = model->AddComponent<BoxCollider>();
    // Walls close ranks; other buildings leave a lane between them.
    const float inset = wall ? 0.0f : 0.3f;
    box->size = Vec3(b.tileSize.x - inset, 2, b.tileSize.y - inset);
    box->center = Vec3(0, 1, 0);
    BEHealth* h = model->GetComponent<BEHealth>();
    if (!h) h = model->AddComponent<BEHealth>();
    const float hp = b.def ? static_cast<float>(b.def->HitPoint) : 0;
    h->maxHealth = h->health = hp;
    h->barHeight = wall ? 1.3f : 0.9f + 0.35f * b.tileSize.x;
    h->keepBarWhileDamaged = !wall;
    if (wall) h->DestroyEffect = "Prefabs/Battle/Effects/Dust";
}

void SetUpLayers() {
    for (int other : {kBuildingLayer, kWallLayer, kGroundUnitLayer, kDeployZoneLayer})
        Physics::IgnoreLayerCollision(kAirUnitLayer, other);
}

}  // namespace hw::battletown
