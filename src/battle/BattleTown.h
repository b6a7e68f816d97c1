#pragma once
// What a building needs to stand in a battle: its model becomes a target (tag "Building"), gets
// a collider over its footprint (walls on the wall layer, so troops meet them) and hit points
// from its level. Scenery stays as it is: it cannot be hit.
namespace hw {

class Building;

namespace battletown {

constexpr int kBuildingLayer = 8;
constexpr int kGroundUnitLayer = 9;
constexpr int kAirUnitLayer = 10;
constexpr int kDeployZoneLayer = 12;
constexpr int kWallLayer = 13;

void Prepare(Building& b);
// Which layers push each other on the field: flyers pass over everything.
void SetUpLayers();

}  // namespace battletown
}  // namespace hw
