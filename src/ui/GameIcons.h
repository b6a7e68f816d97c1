#pragma once
// Icons of every building type, troop type and Gem pack, drawn into the sprite atlas the first
// time they are asked for. Buildings and troops are their own models (the level-1 template)
// seen from the town's camera angle; Gem packs are heaps of gems, larger for larger packs.
#include <string>

namespace hw {

struct Sprite;

namespace icons {

const Sprite* Building(int type);
const Sprite* Troop(int type);
const Sprite* GemPack(const std::string& name);
// Draws them all and hands each building and troop type its icon.
void RegisterAll();

}  // namespace icons
}  // namespace hw
