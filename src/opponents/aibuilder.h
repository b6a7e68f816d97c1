#pragma once
// Makes up the town an attack is fought against: which buildings it has and at which levels
// (what the town-hall level allows, with a little chance taken off), laid out on a square
// spiral around the town hall, ringed with random pieces of wall, and the loot it offers. The
// result is a document in the town file's form; nothing is written to disk.
//
// Every random number comes from the stream it is given (the battle's rule stream), so the
// same seed builds the same town. Anything that would stand outside the 32 × 32 tiles of the
// field is left out.
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hw {

class RandomStream;

class aibuilder : public Component {
    HW_COMPONENT(aibuilder)
  public:
    static constexpr int kTiles = 32;  // the field is tiles 0 … 31 both ways
    static constexpr int kWallType = 2;

    // One building to be written, in the order its attributes are written.
    struct Record {
        int Type = 0;
        int Level = 1;
        int TilePosX = 0;
        int TilePosY = 0;
    };

    float hardness = 0.1f;  // kept for the opponent switch; plays no part in the town
    int THLevel = 1;
    std::vector<Record> buildings;
    std::vector<Vec2i> walls;
    std::vector<int> maxBD;  // budget left per building type
    int maxbuild = 0;
    // The stream every choice draws from; none means the battle's rule stream.
    RandomStream* random = nullptr;
    // Gets the finished town (the battle's set-up takes it from here).
    std::function<void(std::unique_ptr<pugi::xml_document>)> onBuilt;

    // Builds the town and hands it on.
    void Start() override;

    // The whole generator: budgets, layout, loot; `maxcapacity` is the player's half storage.
    std::unique_ptr<pugi::xml_document> Build(int maxcapacity);

    void setMaxBD();
    void mainaddbuilding(int gridlengh, int gridcount, int gridsize);
    void addobject(int posx, int posy);
    int getbuildingtype();
    int getbuildinglevel(int type);
    void addwalls(int fposx, int fposy, int btype);
    void addwallobject(int posx, int posy, int wlevel);
    int getresource(int maxcapacity);
    std::unique_ptr<pugi::xml_document> savemap(int aiGold, int aiElixir) const;

    // Whether a footprint of w × h tiles at (x, y) lies on the field.
    static bool OnField(int x, int y, int w, int h);

  private:
    RandomStream& rng();
};

}  // namespace hw
