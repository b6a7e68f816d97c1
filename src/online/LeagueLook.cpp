#include "online/LeagueLook.h"

#include "localisation/Localisation.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteCanvas.h"

namespace hw::online {

std::string DivisionSign(int league) {
    if (league == 0) return "I";
    if (league < 1 || league > kLeagueCount) return "";
    static const char* signs[] = {"III", "II", "I"};
    return signs[(league - 1) % 3];
}

int TierIndex(int league) {
    return league >= 1 && league <= kLeagueCount ? (league - 1) / 3 : -1;
}

const std::string& TierBadge() {
    static const std::string name = [] {
        const std::string n = "LeagueBadge";
        SpriteAtlas::Add(n, {64, 64}, [](SpriteCanvas& c) {
            const std::vector<Vec2> shield{{10, 8}, {54, 8}, {54, 30}, {32, 58}, {10, 30}};
            c.Polygon(shield, Color(0.15f, 0.15f, 0.18f, 1), 2.4f);
            c.Polygon(shield, Color(0.92f, 0.92f, 0.92f, 1));
            c.Polygon({{32, 8}, {54, 8}, {54, 30}, {32, 58}}, Color(0.78f, 0.78f, 0.80f, 1));
            c.Polygon({{24, 22}, {40, 22}, {32, 38}}, Color(1, 1, 1, 1));
        });
        return n;
    }();
    return name;
}

const std::vector<Color>& TierIcons() {
    static const std::vector<Color> icons = {
        {0.80f, 0.50f, 0.25f, 1},  // bronze
        {0.75f, 0.78f, 0.82f, 1},  // silver
        {1.00f, 0.80f, 0.20f, 1},  // gold
        {0.45f, 0.85f, 0.95f, 1},  // crystal
        {0.70f, 0.40f, 0.95f, 1},  // master
        {0.95f, 0.30f, 0.30f, 1},  // champion
    };
    return icons;
}

std::vector<std::string> LeagueNames() {
    std::vector<std::string> names;
    for (int tier = 0; tier < kLeagueCount / 3; ++tier) {
        const std::string name = Localisation::GetStringWithValues(
            "online_league_name", Localisation::GetString("online_tier_" + std::to_string(tier)));
        for (int d = 0; d < 3; ++d) names.push_back(name);
    }
    return names;
}

std::string LeagueName(const std::vector<std::string>& names, int league) {
    if (league < 1 || league > static_cast<int>(names.size())) return "";
    return names[static_cast<std::size_t>(league - 1)];
}

}  // namespace hw::online
